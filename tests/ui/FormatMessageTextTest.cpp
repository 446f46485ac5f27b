// Filling the conversions of catalogue texts, which come from translation files.
#include "ui/FormatMessageText.h"

#include <gtest/gtest.h>

namespace
{

TEST(FormatMessageText, FillsConversionsInOrderAndLeavesTheRestAlone)
{
    struct Case {
        const char *format;
        QStringList values;
        const char *filled;
    };
    const Case cases[] = {
        {"%d %% Compeleted", {"25"}, "25 % Compeleted"},
        {"Running %d Days %d Hours %d Minutes",
         {"1", "2", "3"},
         "Running 1 Days 2 Hours 3 Minutes"},
        {"Target Distance(%s)", {"Km"}, "Target Distance(Km)"},
        {"%-5ld|%S|%c", {"a", "b", "c"}, "a|b|c"},
        // A translation with more conversions than values: the missing ones are left out.
        {"%s-%d-%d", {"x"}, "x--"},
        // More values than conversions: the extra ones are not used.
        {"no conversion", {"x"}, "no conversion"},
        // A lone or unknown "%" is text.
        {"100% sure", {}, "100% sure"},
        {"%q %", {"x"}, "%q %"},
        {"", {"x"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatMessageText(QString::fromUtf8(c.format), c.values),
                  QString::fromUtf8(c.filled))
            << c.format;
}

} // namespace
