#include "app/Utf8Text.h"

#include <gtest/gtest.h>

namespace
{

struct Utf8Case {
    std::u16string text;
    std::string bytes;
};

TEST(Utf8Text, EachCodePointTakesItsBytes)
{
    const Utf8Case cases[] = {
        {u"", ""},
        {u"Q7 ok", "Q7 ok"},
        {u"\u00e9", "\xc3\xa9"},                       // two bytes
        {u"\u6b65\u6570", "\xe6\xad\xa5\xe6\x95\xb0"}, // three bytes each
        {u"\U0001F45F", "\xf0\x9f\x91\x9f"},           // a surrogate pair: four bytes
        {u"a\xd83d", "a\xed\xa0\xbd"},                 // a lone high surrogate at the end
        {u"\xdc80x", "\xed\xb2\x80x"},                 // a lone low surrogate
        {u"\xd83d\x0041", "\xed\xa0\xbd"
                          "A"}, // a high surrogate without its partner
    };
    for (const Utf8Case &c : cases)
        EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.bytes;
}

} // namespace
