/*
 * Checks AppendFetchLog. Each call appends one record to the fetch log: CR LF, then eight "label:
 * value" fields, each ending in "; ". The labels come from the sources' text function, or from the
 * catalogue in the current language. A successful call stores the record's time under
 * Advance/LastFetchTime, and the next record shows that time as its last field. Calls less than
 * 1500 ms after the previous attempt are refused, measured with unsigned tick arithmetic. A failed
 * open or a write cut short leaves both the log and the setting as they were. The fixture wires
 * every source to a fake clock, in-memory values and a temporary folder.
 */
#include "archive/AppendFetchLog.h"

#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "archive/ActivityMeasures.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{

// The English labels the log uses, so each field can be checked by its text.
std::u16string EnglishLabel(int index)
{
    // Only the labels the log asks for are listed. Any other index gives "?", so a wrong index
    // shows up in the compared field.
    static const std::map<int, std::u16string> labels = {{138, u"Mile"},
                                                         {146, u"Km"},
                                                         {153, u"Data Time"},
                                                         {154, u"Total steps"},
                                                         {155, u"Total distance"},
                                                         {156, u"Total Calorie"},
                                                         {157, u"Current Steps"},
                                                         {158, u"Current Distance"},
                                                         {159, u"Current Calorie"},
                                                         {160, u"Last Data time"}};
    const auto found = labels.find(index);
    return found == labels.end() ? u"?" : found->second;
}

std::string Fixed(const char *format, double value)
{
    char text[64];
    // Builds expected numbers with the same printf format as the record, such as "%-9.3f", which
    // left-justifies in nine columns: 7.0 becomes "7.000" plus four blanks.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<std::string> Fields(const std::string &record)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The split is on "; ". A record ending in "; " yields no empty last field, because the loop
    // stops when start reaches the end: "a; b; " gives "a" and "b".
    while (start < record.size()) {
        const auto end = record.find("; ", start);
        if (end == std::string::npos) {
            fields.push_back(record.substr(start));
            break;
        }
        fields.push_back(record.substr(start, end - start));
        start = end + 2;
    }
    return fields;
}

// Lets files grow only to `limit` bytes while it lives: a write past it stops part-way,
// as on a disk that fills up in the middle of a write.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ is ignored so that a write past the limit returns an error instead of ending the
        // test process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = limit;
        // Only the soft limit is lowered. The destructor puts back both the limit and the old
        // handler, and copying is deleted so this restore happens once.
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

class FetchLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Far ahead of lastAttempt = 0, so the first call in each test passes the 1500 ms guard.
        clock.Tick = 100000;
        clock.Time = 1433325600; // 2015-06-03 10:00:00 UTC
        // 10000 steps of 70 cm over 60 minutes make 7 km at 7 km/h, the values most tests expect.
        // Weight is in grams.
        settings.StepSize = 70;
        settings.Weight = 70000;
        summary.TotalSteps = 10000;
        summary.TotalPeriod = 60;
        sources.LogPath = dir / "Stridon2.LOG";
        sources.SettingsFile = &settingsFile;
        sources.Settings = &settings;
        sources.Summary = &summary;
        sources.Time = &clock;
        sources.LastAttempt = &lastAttempt;
        sources.Text = EnglishLabel;
    }
    ProgramStateGuard guard;

    std::string TimeText() const
    {
        // The fake clock's time in the local zone, formatted as the record writes its time, so
        // tests can compare it whatever the host's zone.
        const std::tm t = clock.LocalNow();
        char text[80];
        std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                      t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        return text;
    }
    std::string Log() const { return TempDir::Read(dir / "Stridon2.LOG"); }

    TempDir dir;
    FakeClock clock;
    SettingsValues settings;
    SummaryMissions summary;
    ProfileFile settingsFile{dir / "Stridon2.INI"};
    uint32_t lastAttempt = 0;
    FetchLogSources sources;
};

TEST_F(FetchLog, RecordHoldsTheEightFieldsInOrder)
{
    ASSERT_TRUE(AppendFetchLog(sources, 2500, 30));
    const std::string log = Log();
    ASSERT_TRUE(log.starts_with("\r\n"));
    const auto fields = Fields(log.substr(2));
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0], "Data Time: " + TimeText());
    // Step counts are left-justified to six characters: "10000 " and "2500  ".
    EXPECT_EQ(fields[1], "Total steps:10000 ");
    EXPECT_EQ(fields[2], "Total distance(Km):7.000    ");
    // 60 minutes at 7 km/h: first band.
    EXPECT_EQ(fields[3], "Total Calorie(KCal):" + Fixed("%-9.3f", Calories(60, 7.0, 70000)));
    EXPECT_EQ(fields[4], "Current Steps:2500  ");
    // 2500 × 70 cm = 1.75 km. Over 30 minutes that is 3.5 km/h, which is what the calorie call
    // below receives.
    EXPECT_EQ(fields[5], "Current Distance(Km):1.750    ");
    EXPECT_EQ(fields[6],
              "Current Calorie(KCal):" + Fixed("%-9.3f", Calories(30, 1.75 * 60 / 30, 70000)));
    // The first record ever has no previous time.
    EXPECT_EQ(fields[7], "Last Data time: ");
    // Every field, the last one included, ends in "; ".
    EXPECT_TRUE(log.ends_with("Last Data time: ; "));
    EXPECT_EQ(settingsFile.ReadString("Advance", "LastFetchTime", "", 80), TimeText());
}

TEST_F(FetchLog, ImperialModeNamesMilesAndUsesMilesPerHour)
{
    settings.UnitMode = 1;
    ASSERT_TRUE(AppendFetchLog(sources, 10000, 60));
    const auto fields = Fields(Log().substr(2));
    ASSERT_EQ(fields.size(), 8u);
    // 10000 × 70 cm = 7 km = 4.375 miles. In one hour that is 4.375 mph.
    EXPECT_EQ(fields[2], "Total distance(Mile):4.375    ");
    EXPECT_EQ(fields[5], "Current Distance(Mile):4.375    ");
    // The calorie measure gets 4.375 mph, not 7 km/h.
    EXPECT_EQ(fields[3], "Total Calorie(KCal):" + Fixed("%-9.3f", Calories(60, 4.375, 70000)));
    EXPECT_NE(fields[3], "Total Calorie(KCal):" + Fixed("%-9.3f", Calories(60, 7.0, 70000)));
}

TEST_F(FetchLog, NoMinutesGiveZeroCalories)
{
    summary.TotalPeriod = 0;
    ASSERT_TRUE(AppendFetchLog(sources, 500, 0));
    const auto fields = Fields(Log().substr(2));
    ASSERT_EQ(fields.size(), 8u);
    // With no minutes, both calorie fields read zero in the same nine-column format.
    EXPECT_EQ(fields[3], "Total Calorie(KCal):0.000    ");
    EXPECT_EQ(fields[6], "Current Calorie(KCal):0.000    ");
}

TEST_F(FetchLog, GuardOf1500MsAndThePreviousTime)
{
    ASSERT_TRUE(AppendFetchLog(sources, 1, 1));
    const std::string first = TimeText();
    // 1499 ms after the first call, one short of the guard.
    clock.Tick += 1499;
    clock.Time += 1;
    EXPECT_FALSE(AppendFetchLog(sources, 2, 1)); // too soon; the guard keeps the first tick
    clock.Tick += 1;
    clock.Time += 1;
    ASSERT_TRUE(AppendFetchLog(sources, 4, 1));
    const std::string log = Log();
    // Two records, the second naming the time of the first.
    ASSERT_EQ(log.find("\r\n", 2), log.rfind("\r\n"));
    const auto second = Fields(log.substr(log.rfind("\r\n") + 2));
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(second[4], "Current Steps:4     ");
    EXPECT_EQ(second[7], "Last Data time: " + first);
    EXPECT_EQ(settingsFile.ReadString("Advance", "LastFetchTime", "", 80), TimeText());
}

TEST_F(FetchLog, GuardWorksAcrossTheTickWrap)
{
    // As unsigned 32-bit values, 0x100 − 0xFFFFFF00 = 0x200, which is 512 ms. Adding 1500 more
    // makes 2012 ms, enough to pass.
    lastAttempt = 0xFFFFFF00u;
    clock.Tick = 0x100; // 512 ms later across the wrap
    EXPECT_FALSE(AppendFetchLog(sources, 1, 1));
    clock.Tick = 0x100 + 1500;
    EXPECT_TRUE(AppendFetchLog(sources, 1, 1));
}

TEST_F(FetchLog, LogThatCannotBeOpenedChangesNoSetting)
{
    sources.LogPath = dir / "missing" / "Stridon2.LOG";
    EXPECT_FALSE(AppendFetchLog(sources, 1, 1));
    EXPECT_EQ(settingsFile.ReadString("Advance", "LastFetchTime", "x", 80), "x");
    // The attempt is recorded even though the log could not be opened, so a retry must also wait
    // for the guard.
    EXPECT_EQ(lastAttempt, clock.Tick);
}

TEST_F(FetchLog, ARecordCutShortLeavesTheLogAsItWas)
{
    ASSERT_TRUE(AppendFetchLog(sources, 1, 1));
    const std::string before = Log();
    const std::string lastTime = settingsFile.ReadString("Advance", "LastFetchTime", "", 80);
    // 2000 ms passes the guard, and the new minute changes the record's time.
    clock.Tick += 2000;
    clock.Time += 60;
    {
        // 20 bytes beyond the current log are too few for a whole record, so the write stops
        // part-way.
        const FileSizeLimit full(before.size() + 20);
        EXPECT_FALSE(AppendFetchLog(sources, 2, 2));
    }
    EXPECT_EQ(Log(), before);
    EXPECT_EQ(settingsFile.ReadString("Advance", "LastFetchTime", "", 80), lastTime);
    // The next record follows the last whole one.
    clock.Tick += 2000;
    ASSERT_TRUE(AppendFetchLog(sources, 3, 3));
    EXPECT_TRUE(Log().starts_with(before + "\r\nData Time: "));
}

TEST_F(FetchLog, DeletedLogStartsAgainWithAnEmptyLine)
{
    ASSERT_TRUE(AppendFetchLog(sources, 1, 1));
    std::filesystem::remove(dir / "Stridon2.LOG");
    clock.Tick += 2000;
    ASSERT_TRUE(AppendFetchLog(sources, 1, 1));
    // A new file still begins with CR LF, and only one record follows it.
    EXPECT_TRUE(Log().starts_with("\r\nData Time: "));
    EXPECT_EQ(Log().find("\r\n", 2), std::string::npos);
}

TEST_F(FetchLog, RecordIsTheSameInEveryLocale)
{
    // External tools read the numbers with a decimal point, whatever the user's locale.
    settings.UnitMode = 1;
    // 12345 × 70 cm = 864150 cm = 8.6415 km, × 0.625 = 5.4009 miles, which prints as "5.401".
    summary.TotalSteps = 12345;
    summary.TotalPeriod = 97;
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Each run removes the log and the settings file and resets lastAttempt, so every run writes a
    // first record that has no previous time. The locale is restored before the result is checked.
    const auto recordUnder = [&](const char *locale) -> std::optional<std::string> {
        if (!std::setlocale(LC_ALL, locale))
            return std::nullopt;
        std::filesystem::remove(dir / "Stridon2.LOG");
        std::filesystem::remove(settingsFile.Path());
        lastAttempt = 0;
        const bool written = AppendFetchLog(sources, 2500, 31);
        std::setlocale(LC_ALL, before.c_str());
        return written ? std::optional<std::string>(Log()) : std::nullopt;
    };
    const auto plain = recordUnder("C.UTF-8");
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->find("Total distance(Mile):5.401    ; "), std::string::npos) << *plain;
    const auto german = recordUnder("de_DE.UTF-8");
    if (!german)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/setup generates it)";
    // In a locale with a decimal comma the record must still match the one written under C.UTF-8
    // byte for byte.
    EXPECT_EQ(*german, *plain);
}

TEST(SystemCodePage, ReplacesWhatTheCharacterSetCannotHold)
{
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(ToSystemCodePage(u"Km"), "Km");
    // Under the C locale each unit the character set cannot hold becomes one "?".
    EXPECT_EQ(ToSystemCodePage(u"\u6b65\u6578"), "??");
    // Output is capped at 99 bytes.
    EXPECT_EQ(ToSystemCodePage(std::u16string(150, u'x')).size(), 99u);
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        EXPECT_EQ(ToSystemCodePage(u"\u6b65"), "\xe6\xad\xa5");
        // A surrogate pair is converted as one code point, giving four UTF-8 bytes, while a lone
        // surrogate becomes "?".
        EXPECT_EQ(ToSystemCodePage(u"\U0001F600"), "\xf0\x9f\x98\x80");
        EXPECT_EQ(ToSystemCodePage(u"a\xD800z"), "a?z"); // a lone surrogate
    }
    // Restores the caller's LC_CTYPE so later tests see the locale they started with.
    std::setlocale(LC_CTYPE, before.c_str());
}

} // namespace

namespace
{

TEST(FetchLogCatalogue, LabelsComeFromTheCatalogueInTheCurrentLanguage)
{
    TempDir dir;
    FakeClock clock;
    clock.Tick = 50000;
    SettingsValues settings;
    SummaryMissions summary;
    ProfileFile settingsFile(dir / "Stridon2.INI");
    uint32_t lastAttempt = 0;
    // The text function is left empty, so the labels come from the catalogue for
    // settings.Language. The default settings give English.
    FetchLogSources sources{
        dir / "Stridon2.LOG", &settingsFile, &settings, &summary, &clock, &lastAttempt, {}};
    ASSERT_TRUE(AppendFetchLog(sources, 0, 0));
    const std::string english = TempDir::Read(dir / "Stridon2.LOG");
    EXPECT_TRUE(english.starts_with("\r\nData Time: ")) << english;
    EXPECT_NE(english.find("; Total distance(Km):"), std::string::npos);
    EXPECT_NE(english.find("; Last Data time: "), std::string::npos);

    // German labels, as the catalogue gives them in the locale's character set.
    settings.Language = 3;
    // The log is removed so the German record is the first one, and the check can look at the
    // start of the file.
    std::filesystem::remove(dir / "Stridon2.LOG");
    // Exactly 1500 ms, the smallest gap the guard accepts.
    clock.Tick += 1500;
    ASSERT_TRUE(AppendFetchLog(sources, 0, 0));
    const std::string german = TempDir::Read(dir / "Stridon2.LOG");
    // German label 153, converted to the current locale's character set just as the log writes it.
    EXPECT_TRUE(german.starts_with("\r\n" + ToSystemCodePage(GetMessageText(3, 153)) + ": "));
    EXPECT_NE(GetMessageText(3, 153), GetMessageText(0, 153));
}

} // namespace
