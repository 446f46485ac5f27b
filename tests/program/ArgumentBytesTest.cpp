// Arguments keep their bytes through Qt's text: UTF-8 reads as Qt reads it, every other
// byte comes back as it was.
#include "ArgumentBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(ArgumentBytes, EveryArgumentComesBackByteForByte)
{
    struct Case {
        const char *name;
        std::string bytes;
        bool utf8; // read as Qt reads UTF-8
    };
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"ascii", "--work-folder=/home/ann", true},
        {"twoThreeAndFourBytes",
         "Stra\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9D\x84\x9E",
         true},
        {"latin1", "caf\xE9.csv", false},
        {"lastByteOfACharacterMissing", "\xC3", false},
        {"strayContinuationBytes", "\x80\xBF", false},
        {"overlongSlash", "\xC0\xAF", false},
        {"encodedSurrogate", "\xED\xA0\x80", false},
        {"beyondU10FFFF", "\xF4\x90\x80\x80", false},
        {"neverInUtf8", "\xF8\xFE\xFF", false},
        // U+10080 ends in the half U+DC80, the mark of an escaped 0x80 that follows it.
        {"pairEndingLikeAnEscape", "\xF0\x90\x82\x80\x80", false},
        {"validAroundInvalid", "\xC3\xA4\xE9\xC3\xA4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = ArgumentText(c.bytes);
        EXPECT_EQ(ArgumentBytes(text), c.bytes);
        if (c.utf8) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes.data(), qsizetype(c.bytes.size())));
        }
    }
    // Latin-1 "é" is one byte that begins no UTF-8 character; the rest reads as text.
    EXPECT_EQ(ArgumentText("caf\xE9.csv"), QStringLiteral("caf") + QChar(0xDCE9) + ".csv");
}

TEST(ArgumentBytes, TheWholeListInOrder)
{
    std::string program = "stridon2", option = "--work-folder", folder = "Archiv\xE9";
    char *argv[] = {program.data(), option.data(), folder.data()};
    const QStringList texts = ArgumentTexts(3, argv);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], QStringLiteral("--work-folder"));
    EXPECT_EQ(ArgumentBytes(texts[2]), folder);
}

} // namespace
