// Feeds arbitrary bytes, as a downloaded program file, to the version note reader; it
// must survive anything.
#include "updater/checks/ReadFileVersion.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    uint32_t mostSignificant = 0, leastSignificant = 0;
    FindFileVersion(bytes, mostSignificant, leastSignificant);
    if (size > 0)
        FindFileVersion(bytes.substr(0, size - 1), mostSignificant, leastSignificant);
    return 0;
}
