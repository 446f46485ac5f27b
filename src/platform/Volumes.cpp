/*
 * Parses drive-root texts into upper-case letters and holds the program-wide drive set as a raw
 * pointer. Current falls back to a static empty set whenever nothing is installed.
 */
#include "platform/Volumes.h"

char DriveLetterOfRoot(std::string_view root)
{
    // Only "X:" or "X:" followed by one slash or backslash is a root. "e:\" gives 'E'; "E" and
    // "E:\x" give 0.
    if (root.size() < 2 || root.size() > 3 || root[1] != ':')
        return 0;
    if (root.size() == 3 && root[2] != '\\' && root[2] != '/')
        return 0;
    char letter = root[0];
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

namespace
{

// Stands in until a platform is installed: no drives at all.
class NoVolumes : public Volumes
{
public:
    uint32_t LogicalDrives() override { return 0; }
    int DriveType(std::string_view) override { return DriveNoRootDir; }
    std::filesystem::path RootPath(char) override { return {}; }
    std::string CommandPath(char) override { return {}; }
};

NoVolumes noVolumes;
Volumes *installedVolumes = nullptr;

} // namespace

Volumes &Volumes::Current()
{
    return installedVolumes ? *installedVolumes : noVolumes;
}

void Volumes::Install(Volumes *volumes)
{
    // The pointer is not owned, so the caller keeps the object alive for as long as it stays
    // installed.
    installedVolumes = volumes;
}

Volumes *Volumes::Installed()
{
    return installedVolumes;
}
