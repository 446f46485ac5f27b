// Feeds arbitrary bytes to the month-file reader as the contents of a month file. What
// the file holds must come back cell for cell, the rest of the month as zeros.
#include "archive/MonthBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MonthBuffer month;    // large; kept off the stack
    month.SetCell(1, 0, 0xBEEF); // a previous month must not shine through
    month.FromBytes(data, size);
    static std::vector<unsigned char> bytes(MonthBuffer::FileSize);
    month.ToBytes(bytes.data());
    const std::size_t held = size < bytes.size() ? size & ~std::size_t(1) : bytes.size();
    static const std::vector<unsigned char> zeros(MonthBuffer::FileSize);
    if (std::memcmp(bytes.data(), data, held) != 0 ||
        std::memcmp(bytes.data() + held, zeros.data(), bytes.size() - held) != 0)
        std::abort();
    return 0;
}
