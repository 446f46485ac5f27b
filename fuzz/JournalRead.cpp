// Feeds arbitrary bytes to the readers of the archive's journal and of the record of
// taken sources, as the contents of those files after a crash or a damaged disk. What
// reads as a journal must write back to the same journal; a record must read back as
// it writes.
#include "archive/ArchiveJournal.h"
#include "archive/TakenRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (const auto journal = ArchiveJournal::Parse(text)) {
        const auto again = ArchiveJournal::Parse(journal->Serialize());
        if (!again || !(*again == *journal))
            std::abort();
    }
    const TakenRecord record = TakenRecord::Parse(text);
    const std::string written = record.Serialize();
    if (TakenRecord::Parse(written).Serialize() != written)
        std::abort();
    return 0;
}
