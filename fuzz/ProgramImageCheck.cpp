// Feeds arbitrary bytes to the updater's check of a downloaded program, whole and cut
// short by one byte; it must survive anything.
#include "updater/IsCompleteProgram.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    IsCompleteProgram(bytes);
    if (size > 0)
        IsCompleteProgram(bytes.substr(0, size - 1));
    return 0;
}
