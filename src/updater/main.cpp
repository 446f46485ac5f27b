// The updater the program writes out and starts at exit. It runs in the program's
// working folder, waits until the program has ended, and puts the downloaded new
// version in its place (see InstallUpdate), once its signature proves it was made
// with the key this build trusts.
#include "updater/InstallUpdate.h"
#include "updater/checks/BuiltInUpdateKey.h"
#include "updater/checks/VerifyUpdateSignature.h"

#include <csignal>
#include <system_error>

int main()
{
    // The new program is watched until it settles: with SIGCHLD ignored (a setting the
    // updater may inherit) the system would collect it unseen.
    std::signal(SIGCHLD, SIG_DFL);
    std::error_code ec;
    const std::filesystem::path workFolder = std::filesystem::current_path(ec);
    if (ec)
        return 1;
    UpdateJob job = UpdateJobFromEnvironment(workFolder);
    job.verifySignature = [](std::string_view program, std::string_view signature) {
        return VerifyUpdateSignature(program, signature, BuiltInUpdateKey());
    };
    return InstallUpdate(job) == UpdateResult::Installed ? 0 : 1;
}
