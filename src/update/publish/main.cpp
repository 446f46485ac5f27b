// The publishing tool behind scripts/make-update-key and scripts/sign-update:
//   stridon2-update-sign keypair <secret key file> <public key file>
//   stridon2-update-sign sign <program> <secret key file>     writes <program>.sig
//   stridon2-update-sign verify <program> <public key file>
// A secret key file is created readable by its owner only and never overwritten.
#include "updater/checks/SignUpdate.h"
#include "updater/checks/UpdateKeyFile.h"
#include "updater/checks/VerifyUpdateSignature.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

// Reads the whole file as raw bytes. False only when it cannot be opened or a read fails, so an
// empty file gives true with empty bytes.
bool ReadFile(const char *path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Creates a new file (never replacing one) with the given permissions.
bool CreateFile(const std::string &path, const std::string &bytes, mode_t mode)
{
    // O_EXCL makes the open fail when the path exists, so an existing key file is never
    // overwritten; the mode applies only to the new file, still masked by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // A single write call; a short write counts as failure.
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // The file is closed even after a failed write, and true needs both the write and the close to
    // succeed.
    return ::close(fd) == 0 && written;
}

// Each failure prints one line on standard error, prefixed with the tool's name, and gives exit
// status 1; usage errors in main give 2.
int Fail(const std::string &message)
{
    std::fprintf(stderr, "stridon2-update-sign: %s\n", message.c_str());
    return 1;
}

int MakeKeyPair(const char *secretPath, const char *publicPath)
{
    // The public half is derived from this secret; an empty optional means no random source, and
    // no file is created.
    const std::optional<UpdateSecretKey> secret = MakeUpdateKeyPair();
    if (!secret)
        return Fail("no random source");
    const UpdatePublicKey publicKey = PublicKeyOf(*secret);
    // The secret file is created first, owner-only. If the public file then cannot be created, the
    // secret file stays, and a second run fails on it until it is removed.
    if (!CreateFile(secretPath,
                    FormatKeyFile("Stridon 2 update SECRET key: keep it off every repository "
                                  "and every shared disk",
                                  *secret),
                    0600))
        return Fail(std::string("cannot create ") + secretPath + " (it must not exist yet)");
    if (!CreateFile(publicPath, FormatKeyFile("Stridon 2 update public key", publicKey), 0644))
        return Fail(std::string("cannot create ") + publicPath + " (it must not exist yet)");
    // The public key is printed in hex on standard output.
    std::printf("public key %s\n", HexOf(publicKey).c_str());
    return 0;
}

int Sign(const char *programPath, const char *secretPath)
{
    std::string program, keyText;
    // An empty program is refused as unreadable: there is nothing to sign.
    if (!ReadFile(programPath, program) || program.empty())
        return Fail(std::string("cannot read ") + programPath);
    if (!ReadFile(secretPath, keyText))
        return Fail(std::string("cannot read ") + secretPath);
    const std::optional<UpdateSecretKey> secret = ParseSecretKeyFile(keyText);
    // The key must both parse and pass IsSoundSecretKey before anything is signed.
    if (!secret || !IsSoundSecretKey(*secret))
        return Fail(std::string(secretPath) + " holds no sound secret key");
    const std::string signature = SignUpdate(program, *secret);
    // The new signature is checked against the secret key's own public half before it is written,
    // so one that does not verify never reaches the disk.
    if (!VerifyUpdateSignature(program, signature, PublicKeyOf(*secret)))
        return Fail("the signature does not verify");
    const std::string sigPath = std::string(programPath) + ".sig";
    // Unlike the key files, an existing .sig is truncated and replaced.
    std::ofstream out(sigPath, std::ios::binary | std::ios::trunc);
    out.write(signature.data(), static_cast<std::streamsize>(signature.size()));
    out.close();
    // Closing flushes the stream, so a check after close also catches errors from that flush.
    if (!out)
        return Fail("cannot write " + sigPath);
    std::printf("%s signed for public key %s\n", sigPath.c_str(),
                HexOf(PublicKeyOf(*secret)).c_str());
    return 0;
}

int Verify(const char *programPath, const char *publicPath)
{
    std::string program, signature, keyText;
    if (!ReadFile(programPath, program))
        return Fail(std::string("cannot read ") + programPath);
    // The signature is looked for beside the program, where Sign writes it: "<program>.sig".
    if (!ReadFile((std::string(programPath) + ".sig").c_str(), signature))
        return Fail(std::string("cannot read ") + programPath + ".sig");
    if (!ReadFile(publicPath, keyText))
        return Fail(std::string("cannot read ") + publicPath);
    const std::optional<UpdatePublicKey> key = ParsePublicKeyFile(keyText);
    if (!key)
        return Fail(std::string(publicPath) + " holds no public key");
    // Exit status 0 and "good signature" only when the bytes verify under the given public key.
    if (!VerifyUpdateSignature(program, signature, *key))
        return Fail("the signature does not verify");
    std::printf("good signature\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // With no arguments the command is empty and falls through to the usage text.
    const std::string command = argc > 1 ? argv[1] : "";
    // Each command needs exactly two arguments (argc 4); any other count or command name prints
    // the usage and returns 2.
    if (argc == 4 && command == "keypair")
        return MakeKeyPair(argv[2], argv[3]);
    if (argc == 4 && command == "sign")
        return Sign(argv[2], argv[3]);
    if (argc == 4 && command == "verify")
        return Verify(argv[2], argv[3]);
    std::fprintf(stderr, "usage: stridon2-update-sign keypair <secret key> <public key>\n"
                         "       stridon2-update-sign sign <program> <secret key>\n"
                         "       stridon2-update-sign verify <program> <public key>\n");
    return 2;
}
