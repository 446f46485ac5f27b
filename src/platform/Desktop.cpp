/*
 * Keeps a pointer to the installed desktop; Current falls back to one that starts nothing, opens
 * nothing and names no language, so callers never test for null.
 */
#include "platform/Desktop.h"

namespace
{

// Stands in until a platform is installed.
class NoDesktop : public Desktop
{
public:
    bool StartProgram(const std::string &) override { return false; }
    bool OpenAddress(const std::string &) override { return false; }
    std::string LanguageName() override { return {}; }
    std::string UserLanguageName() override { return {}; }
};

NoDesktop noDesktop;
Desktop *installed = nullptr;

} // namespace

Desktop &Desktop::Current()
{
    return installed ? *installed : noDesktop;
}

void Desktop::Install(Desktop *desktop)
{
    installed = desktop;
}

Desktop *Desktop::Installed()
{
    return installed;
}
