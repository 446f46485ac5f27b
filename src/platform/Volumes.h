#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Kinds of drive a root path can name. The numbers are the ones the device code compares.
enum DriveKind : int {
    DriveUnknown = 0,
    DriveNoRootDir = 1, // not the root of any drive (also: a disk path)
    DriveRemovable = 2,
    DriveFixed = 3,
};

// The drives the program sees, each named by a letter 'A'..'Z'. Removable volumes get
// the letters D..Z, C is the system's root file system.
class Volumes
{
public:
    virtual ~Volumes() = default;

    // Bit n set when the drive with letter 'A' + n exists. Reflects the system now.
    virtual uint32_t LogicalDrives() = 0;

    // The kind of drive named by a root such as "E:\", "e:/" or "E:" (letters match
    // without regard to case). Anything else, a disk path for instance, is
    // DriveNoRootDir, as is a letter not in use.
    virtual int DriveType(std::string_view root) = 0;

    // The folder holding the drive's files; empty when the letter is not in use.
    virtual std::filesystem::path RootPath(char letter) = 0;

    // Where commands for the drive's volume are sent (the whole disk below the
    // volume); empty when the letter is not in use.
    virtual std::string CommandPath(char letter) = 0;

    // The drives in use program-wide; without an installed set there are none.
    static Volumes &Current();
    // Replaces the drives in use; nullptr restores the empty set.
    static void Install(Volumes *volumes);
    // The installed drives, or nullptr.
    static Volumes *Installed();
};

// The letter named by a root text ("e:\" gives 'E'), or 0 when the text is no root.
char DriveLetterOfRoot(std::string_view root);
