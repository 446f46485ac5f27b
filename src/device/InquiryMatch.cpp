/*
 * Recognises the device from an inquiry answer. The text from byte 8 up to the first zero must
 * contain InquiryVendorText, with the model code six bytes past its start. The variant letter and
 * the data flag are read at fixed distances from that start.
 */
#include "device/InquiryMatch.h"

#include "state/AppConstants.h"

#include <cstring>
#include <string_view>

std::optional<InquiryIdentity> MatchInquiry(std::span<const uint8_t> answer)
{
    // Reads past the end of the answer give 0, so a short answer fails the model check instead of
    // reading out of range.
    const auto at = [&](std::size_t i) -> uint8_t { return i < answer.size() ? answer[i] : 0; };
    if (answer.size() <= 8)
        return std::nullopt;
    std::size_t end = 8;
    while (end < answer.size() && answer[end] != 0)
        ++end;
    const std::string_view text(reinterpret_cast<const char *>(answer.data()) + 8, end - 8);
    const std::size_t found = text.find(InquiryVendorText);
    if (found == std::string_view::npos)
        return std::nullopt;
    // Example: vendor text found at index 2 of the text gives p = 10, the model code at 16 and 17,
    // the variant at 18 and the data flag at 24.
    const std::size_t p = 8 + found;
    if (at(p + 6) != static_cast<uint8_t>(ModelCode[0]) ||
        at(p + 7) != static_cast<uint8_t>(ModelCode[1]))
        return std::nullopt;
    InquiryIdentity identity;
    identity.VariantLetter = static_cast<char>(at(p + 8));
    identity.HoldsData = at(p + 14) != 0;
    return identity;
}
