/*
 * Tests MergeGrowth. Given a day file's earlier and current bytes, it merges only the steps added
 * since into a MonthMerge and a CounterDelta, and returns whether the file merely grew. DayFile
 * wraps the text or binary day-file merger, chosen by the .txt ending, as the source merger. A
 * case that is not growth, such as a fresh start or bytes that do not read, must return false and
 * leave the merge empty and the delta at zero.
 */
#include "archive/MergeGrowth.h"

#include "archive/ImportBinaryDayFile.h"
#include "archive/ImportContext.h"
#include "archive/ImportTextDayFile.h"
#include "archive/MonthMerge.h"

#include "ImportFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

SourceMerger DayFile(const std::string &name)
{
    // Any name not ending in .txt is read as a binary day file, as the .PSO cases are.
    const bool text = name.ends_with(".txt");
    return [name, text](std::string_view bytes, MonthMerge &merge, CounterDelta &delta) {
        return text ? MergeTextDayFile(bytes, name, merge, delta)
                    : MergeBinaryDayFile(bytes, name, merge, delta);
    };
}

TEST(MergeGrowth, TakesOnlyWhatTheSourceGainedAndNothingFromAFreshStart)
{
    struct Case {
        const char *what;
        std::string name;
        std::string before;
        std::string now;
        bool grown;
        std::map<int, int> growth; // minute of 2015-05-27 -> steps added
        int64_t steps;
        int64_t minutes;
    };
    // Growth counts per minute. A period counted on from 10:04 to 10:09 adds 50 over five new
    // minutes, 10 each, while the old minutes get 0. A binary minute going from 10 to 15 adds 5
    // steps but no minute, since it was already counted, and the new minute 700 adds one.
    const Case cases[] = {
        {"a line added",
         "20150527.txt",
         "10:00~10:04 50\n",
         "10:00~10:04 50\n11:00~11:00 7\n",
         true,
         {{600, 0}, {604, 0}, {660, 7}},
         7,
         1},
        {"the last period counted on",
         "20150527.txt",
         "10:00~10:04 50\n",
         "10:00~10:09 100\n",
         true,
         {{600, 0}, {604, 0}, {605, 10}, {609, 10}},
         50,
         5},
        {"the same",
         "20150527.txt",
         "10:00~10:04 50\n",
         "10:00~10:04 50\n",
         true,
         {{600, 0}},
         0,
         0},
        {"a minute counted on and one added",
         "20150527.PSO",
         BinaryDay({{600, 10}}),
         BinaryDay({{600, 15}, {700, 3}}),
         true,
         {{600, 5}, {700, 3}},
         8,
         1},
        {"started afresh (text)",
         "20150527.txt",
         "10:00~10:04 50\n",
         "12:00~12:01 8\n",
         false,
         {},
         0,
         0},
        {"started afresh (binary)",
         "20150527.PSO",
         BinaryDay({{600, 10}}),
         BinaryDay({{700, 3}}),
         false,
         {},
         0,
         0},
        {"now does not read", "20150527.PSO", BinaryDay({{600, 10}}), "short", false, {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MonthMerge merge;
        CounterDelta delta;
        // A false result must also leave the merge empty; the delta is checked in every case.
        ASSERT_EQ(MergeGrowth(DayFile(c.name), c.before, c.now, merge, delta), c.grown);
        EXPECT_EQ(delta.Steps, c.steps);
        EXPECT_EQ(delta.Minutes, c.minutes);
        if (!c.grown) {
            EXPECT_TRUE(merge.Empty()) << "merged although not grown";
            continue;
        }
        for (const auto &[minute, steps] : c.growth)
            EXPECT_EQ(merge.Cell(2015, 5, 27, minute), steps) << minute;
    }
}

} // namespace
