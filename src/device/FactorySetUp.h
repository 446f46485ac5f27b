#pragma once

#include "device/DeviceLink.h"
#include "platform/FileResult.h"

#include <cstddef>
#include <filesystem>

// The prepared folder tree copied onto every disk set up ([PreCopy] Enable and Path).
struct PreCopyOptions {
    bool Enable = false;
    std::filesystem::path Source; // empty: nothing to copy
};

// The longest pre-copy source, in characters.
inline constexpr std::size_t PreCopySourceLimit = 255;

// Sets up the device the factory scan found. '*': the command block in its factory form
// goes to DeviceHandle. A drive letter: CLOCK.TXT in its factory form with the marker
// file, then the pre-copy onto the drive's root. True when every write succeeded; the
// reason of a failure goes to the device log.
bool FactorySetUp(DeviceLink &link, char drive, const PreCopyOptions &preCopy);

// The pre-copy onto a drive root: done when it is off, when the source is empty, or
// when the whole tree was copied. A source longer than PreCopySourceLimit fails: cut
// short, it would name another folder.
FileResult RunPreCopy(const PreCopyOptions &preCopy, const std::filesystem::path &driveRoot);
