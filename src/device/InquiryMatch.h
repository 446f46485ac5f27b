#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The search text of a vendor-command device's inquiry answer.
inline constexpr char InquiryVendorText[] = "Vazav";

struct InquiryIdentity {
    char VariantLetter = 0;
    bool HoldsData = false;
};

// Looks for "Vazav" in the answer from byte 8 on, read as zero-terminated text; a match
// needs the model code two bytes further at p+6. The variant letter is at p+8 and the
// device holds data when the byte at p+14 is not 0. Only the first occurrence counts;
// bytes past the end of the buffer read as zero.
std::optional<InquiryIdentity> MatchInquiry(std::span<const uint8_t> answer);
