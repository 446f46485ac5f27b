// Feeds arbitrary bytes to the mount-table parser as the text of /proc/self/mountinfo.
#include "platform/MountInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const auto &entry : ParseMountInfo(text)) {
        // Unescaping only ever shortens a field.
        if (entry.MountPoint.size() > size || entry.Source.size() > size ||
            entry.Root.size() > size || entry.FsType.size() > size)
            std::abort();
    }
    return 0;
}
