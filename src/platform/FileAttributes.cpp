/*
 * Reads and sets the FAT hidden attribute through the vfat ioctls where the Linux header exists;
 * elsewhere both functions return false.
 */
#include "platform/FileAttributes.h"

#if defined(__linux__) && __has_include(<linux/msdos_fs.h>)
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>

namespace
{

bool FatAttributes(uint32_t &attributes, int fd)
{
    // A failed open (fd -1) is checked here so callers test one condition; a file system without
    // these ioctls makes the call fail and yields false.
    return fd >= 0 && ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
}

} // namespace

bool SetHiddenAttribute(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    uint32_t attributes = 0;
    bool done = false;
    if (FatAttributes(attributes, fd)) {
        // The current attributes are read first and only the hidden bit is OR-ed in, so the other
        // attribute bits keep their values.
        attributes |= ATTR_HIDDEN;
        done = ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes) == 0;
    }
    if (fd >= 0)
        ::close(fd);
    return done;
}

bool HasHiddenAttribute(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    uint32_t attributes = 0;
    const bool hidden = FatAttributes(attributes, fd) && (attributes & ATTR_HIDDEN);
    if (fd >= 0)
        ::close(fd);
    return hidden;
}

#else

bool SetHiddenAttribute(const std::filesystem::path &)
{
    return false;
}
bool HasHiddenAttribute(const std::filesystem::path &)
{
    return false;
}

#endif
