// Signatures of published programs: the check, the key files, the test key pair and the
// publishing tool.
#include "support/TempDir.h"
#include "support/TestUpdateKey.h"
#include "updater/checks/SignUpdate.h"
#include "updater/checks/UpdateKeyFile.h"
#include "updater/checks/VerifyUpdateSignature.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{

const std::string Program = "\x7F"
                            "ELF a program of some bytes";

// The signature made by key over Program must verify. Each entry of refused changes exactly one
// thing from that accepted triple: the bytes, the signature, the key, or the signature's length.
TEST(VerifyUpdateSignature, AcceptsOnlyTheSignatureOfTheseBytesByThisKey)
{
    // Two key pairs made separately; the "other key" cases only test something because the two
    // differ.
    const UpdateSecretKey key = *MakeUpdateKeyPair();
    const UpdateSecretKey other = *MakeUpdateKeyPair();
    const std::string signature = SignUpdate(Program, key);
    // Asserted rather than expected: the length cases below cut or extend this signature, so a
    // wrong length would leave them meaningless.
    ASSERT_EQ(signature.size(), UpdateSignatureSize);
    EXPECT_TRUE(VerifyUpdateSignature(Program, signature, PublicKeyOf(key)));

    std::string changedProgram = Program;
    // One flipped bit keeps the length, which keeps this case apart from the appended-byte case.
    changedProgram.back() ^= 1;
    std::string changedSignature = signature;
    changedSignature[10] ^= 1;
    struct {
        const char *what;
        std::string program, signature;
        UpdatePublicKey key;
    } refused[] = {
        {"other bytes", changedProgram, signature, PublicKeyOf(key)},
        {"one more byte", Program + '\0', signature, PublicKeyOf(key)},
        {"damaged signature", Program, changedSignature, PublicKeyOf(key)},
        {"other key", Program, signature, PublicKeyOf(other)},
        {"signature by the other key", Program, SignUpdate(Program, other), PublicKeyOf(key)},
        {"short signature", Program, signature.substr(0, 63), PublicKeyOf(key)},
        {"long signature", Program, signature + '\0', PublicKeyOf(key)},
        {"empty signature", Program, std::string(), PublicKeyOf(key)},
        {"zero signature", Program, std::string(64, '\0'), PublicKeyOf(key)},
    };
    for (const auto &r : refused)
        EXPECT_FALSE(VerifyUpdateSignature(r.program, r.signature, r.key)) << r.what;
}

// Round-trips both key kinds through FormatKeyFile. It then shows that the parser skips comment
// and blank lines, accepts upper-case hexadecimal, CRLF endings and surrounding spaces, and stops
// at the first remaining line.
TEST(UpdateKeyFile, ReadsTheFirstLineThatIsNotAComment)
{
    const UpdateSecretKey secret = *MakeUpdateKeyPair();
    const UpdatePublicKey key = PublicKeyOf(secret);
    EXPECT_EQ(ParsePublicKeyFile(FormatKeyFile("a comment", key)), key);
    EXPECT_EQ(ParseSecretKeyFile(FormatKeyFile("a comment", secret)), secret);

    std::string upper = HexOf(key);
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ParsePublicKeyFile("# one\r\n\n  # two\n  " + upper + " \r\n# after\n"), key);

    const std::string hex = HexOf(key);
    const std::string refused[] = {
        "",
        "# only a comment\n",
        hex.substr(0, 62) + "\n",                 // too short
        hex + "00\n",                             // too long
        hex.substr(0, 63) + "g\n",                // not hexadecimal
        hex.substr(0, 32) + " " + hex.substr(32), // split
        "garbage\n" + hex + "\n",                 // the key line is the first one
    };
    for (const std::string &text : refused)
        EXPECT_FALSE(ParsePublicKeyFile(text)) << text;
    // A public key file must not pass as a secret one, even though both are written by
    // FormatKeyFile.
    EXPECT_FALSE(ParseSecretKeyFile(FormatKeyFile("public, not secret", key)));
}

TEST(TestKeyPair, IsMarkedAsTestOnlyAndBelongsTogether)
{
    const std::string folder = TestUpdateKey::KeyFolder();
    EXPECT_NE(TempDir::Read(folder + "test-update-key.pub").find("TEST KEY ONLY"),
              std::string::npos);
    EXPECT_NE(TempDir::Read(folder + "test-update-key.secret").find("TEST KEY ONLY"),
              std::string::npos);
    const UpdateSecretKey secret = TestUpdateKey::Secret();
    EXPECT_TRUE(IsSoundSecretKey(secret));
    EXPECT_EQ(PublicKeyOf(secret), TestUpdateKey::Public());
    EXPECT_TRUE(
        VerifyUpdateSignature(Program, TestUpdateKey::Sign(Program), TestUpdateKey::Public()));

    // pieced keeps its first 32 bytes from a fresh pair and takes every byte from 32 on from the
    // test secret; IsSoundSecretKey must catch that mix.
    UpdateSecretKey pieced = *MakeUpdateKeyPair();
    std::copy(secret.begin() + 32, secret.end(), pieced.begin() + 32);
    EXPECT_FALSE(IsSoundSecretKey(pieced));
}

// The key this build trusts is the one it was configured with; a build of the source
// tree as it stands trusts the test key and knows it.
TEST(BuiltInKey, ATestKeyBuildKnowsItTrustsTheTestKey)
{
    // Compares two booleans, so the test fails whichever way the flag and the key disagree.
    EXPECT_EQ(BuiltInKeyIsTestKey(), BuiltInUpdateKey() == TestUpdateKey::Public());
}

class PublishingTool : public ::testing::Test
{
protected:
    // Runs the tool at UPDATE_SIGN_TOOL and returns -1 if it has not finished within 30 seconds,
    // otherwise its exit code. When asked, output receives stdout followed by stderr.
    int Run(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess tool;
        tool.start(QStringLiteral(UPDATE_SIGN_TOOL), arguments);
        if (!tool.waitForFinished(30000))
            return -1;
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return tool.exitCode();
    }
    // A name inside the test's own TempDir, as a QString for the tool's arguments.
    QString Path(const char *name) const { return QString::fromStdString((dir / name).string()); }

    TempDir dir;
};

TEST_F(PublishingTool, MakesAKeyPairThatSignsAndVerifies)
{
    ASSERT_EQ(Run({"keypair", Path("release.secret"), Path("release.pub")}), 0);
    using std::filesystem::perms;
    // Masked with perms::all so only the read, write and execute bits are compared: the secret
    // must be readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(dir / "release.secret").permissions() & perms::all,
              perms::owner_read | perms::owner_write);
    const auto secret = ParseSecretKeyFile(TempDir::Read(dir / "release.secret"));
    const auto key = ParsePublicKeyFile(TempDir::Read(dir / "release.pub"));
    ASSERT_TRUE(secret && key);
    EXPECT_EQ(PublicKeyOf(*secret), *key);

    // A key pair is never overwritten.
    const std::string before = TempDir::Read(dir / "release.secret");
    // A second keypair naming an existing secret must fail and leave that file byte for byte as it
    // was.
    EXPECT_NE(Run({"keypair", Path("release.secret"), Path("other.pub")}), 0);
    EXPECT_EQ(TempDir::Read(dir / "release.secret"), before);

    dir.Write("Stridon_Q7.exe", Program);
    QString output;
    // sign must write the signature next to the program with a ".sig" suffix and print the public
    // key's hex; if it fails, its output is shown.
    ASSERT_EQ(Run({"sign", Path("Stridon_Q7.exe"), Path("release.secret")}, &output), 0)
        << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromStdString(HexOf(*key))));
    EXPECT_TRUE(VerifyUpdateSignature(Program, TempDir::Read(dir / "Stridon_Q7.exe.sig"), *key));
    EXPECT_EQ(Run({"verify", Path("Stridon_Q7.exe"), Path("release.pub")}), 0);

    // Appending bytes after signing must make verify fail against the same .sig.
    dir.Write("Stridon_Q7.exe", Program + "changed");
    EXPECT_NE(Run({"verify", Path("Stridon_Q7.exe"), Path("release.pub")}), 0);
}

TEST_F(PublishingTool, RefusesWhatItCannotUse)
{
    dir.Write("Stridon_Q7.exe", Program);
    dir.Write("damaged.secret", "# no key here\n");
    EXPECT_NE(Run({"sign", Path("Stridon_Q7.exe"), Path("damaged.secret")}), 0);
    EXPECT_NE(Run({"sign", Path("missing.exe"), Path("damaged.secret")}), 0);
    // Neither failed sign may leave a signature behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "Stridon_Q7.exe.sig"));
    // Missing arguments must give exit code 2, whereas the failures above only need to be nonzero.
    EXPECT_EQ(Run({"sign"}), 2);
}

} // namespace
