/*
 * Checks MatchInquiry on inquiry buffers. Each parameter case copies its bytes to byte 8 of a
 * zeroed 128-byte buffer and states whether a match comes back, and if so its variant letter and
 * data flag. A last test shows that a shorter buffer is read as if zero-filled past its end.
 */
#include "device/InquiryMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace
{

struct InquiryCase {
    const char *Name;
    std::string Bytes; // from byte 8 on
    bool Match;
    char Variant;
    bool HoldsData;
};

class Inquiry : public ::testing::TestWithParam<InquiryCase>
{
};

} // namespace

TEST_P(Inquiry, Match)
{
    std::array<uint8_t, 128> buffer{};
    std::memcpy(buffer.data() + 8, GetParam().Bytes.data(), GetParam().Bytes.size());
    const auto identity = MatchInquiry(buffer);
    ASSERT_EQ(identity.has_value(), GetParam().Match);
    if (identity) {
        EXPECT_EQ(identity->VariantLetter, GetParam().Variant);
        EXPECT_EQ(identity->HoldsData, GetParam().HoldsData);
    }
}

using namespace std::string_literals;
// The s suffix keeps the embedded NUL bytes, which the NoData and AfterTerminator cases depend on;
// a plain C string would end at them.
INSTANTIATE_TEST_SUITE_P(
    All, Inquiry,
    ::testing::Values(InquiryCase{"VendorField", "Vazav Q7E Pedo\x01"s, true, 'E', true},
                      InquiryCase{"NoData", "Vazav Q7A Pedo\0"s, true, 'A', false},
                      InquiryCase{"LaterInText", "Gen Vazav Q7I xxxxD"s, true, 'I', true},
                      InquiryCase{"OtherModel", "Vazav Q9E Pedo1"s, false, 0, false},
                      InquiryCase{"AfterTerminator", "Generic\0Vazav Q7E"s, false, 0, false},
                      InquiryCase{"OnlyFirstCounts", "Vazav X Vazav Q7E"s, false, 0, false},
                      InquiryCase{"Empty", ""s, false, 0, false}),
    [](const auto &tp) { return std::string(tp.param.Name); });

TEST(InquiryMatch, ShortBufferReadsZerosBeyondItsEnd)
{
    const std::string text = "12345678Vazav Q7";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // With the text ending right after Q7, the match still succeeds and the variant letter reads
    // as 0. Once 'K' is appended it becomes the letter, and the data flag stays false with nothing
    // beyond the end.
    const auto cut = MatchInquiry(bytes);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->VariantLetter, 0);
    bytes.push_back('K');
    const auto identity = MatchInquiry(bytes);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->VariantLetter, 'K');
    EXPECT_FALSE(identity->HoldsData);
}
