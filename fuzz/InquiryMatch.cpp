// Feeds arbitrary bytes to the inquiry match as a device's INQUIRY answer.
#include "device/InquiryMatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto identity = MatchInquiry(std::span<const uint8_t>(data, size));
    if (identity) {
        // A match always has the search text in the answer.
        const void *found = size >= 13 ? memmem(data + 8, size - 8, "Vazav", 5) : nullptr;
        if (!found)
            std::abort();
    }
    return 0;
}
