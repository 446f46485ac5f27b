// Feeds arbitrary bytes, as the first bytes of a server's program file, to the build
// stamp search; it must survive anything.
#include "updater/checks/ReadBuildStamp.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    FindBuildStamp(bytes);
    if (size > 0)
        FindBuildStamp(bytes.substr(1));
    return 0;
}
