// The updater the program writes out and starts at exit. It runs in the program's
// working folder, waits until the program has ended, and puts the downloaded new
// version in its place (see InstallUpdate).
#include "updater/InstallUpdate.h"

#include <system_error>

int main()
{
    std::error_code ec;
    const std::filesystem::path workFolder = std::filesystem::current_path(ec);
    if (ec)
        return 1;
    return InstallUpdate(UpdateJobFromEnvironment(workFolder)) == UpdateResult::Installed ? 0 : 1;
}
