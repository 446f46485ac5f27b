// Feeds arbitrary bytes to the catalogue lookup: the first two bytes choose the entry
// index (and its sign), the rest is taken as a translation text.
#include "app/FindQuotedEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int index = static_cast<int16_t>(data[0] | (data[1] << 8));
    const auto entry = FindQuotedEntry(data + 2, size - 2, index);
    if (entry && entry->size() > MaxEntryUnits)
        std::abort();
    return 0;
}
