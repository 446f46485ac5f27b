/*
 * Tests ReadStartupSettings, which fills SettingsValues, SummaryMissions and DeviceState from the
 * settings file, given the current tick and the system language. Before each read the fixture
 * overwrites every field with markers such as 77, so a key that is not read, or a default that is
 * not applied, shows up as a mismatch. The cases cover defaults, path length, flags, weight units,
 * mission start ticks and wall-clock starts, write-and-read-back round trips, and
 * PersonalInfoMissing.
 */
#include "app/ReadStartupSettings.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

class ReadStartupSettingsTest : public ::testing::Test
{
protected:
    // Values that differ from every default, so a key that is not read shows.
    void Scramble()
    {
        // Language 99 matches no expected result, so seeing the system language proves Language
        // was reset.
        settings.Language = 99;
        settings.ForceUpgrade = settings.AutoUpgrade = settings.AutoConfirm = 77;
        settings.UnitMode = settings.FetchingLog = settings.ExtraEXE = 77;
        settings.ExtraEXEFileName = "stale";
        settings.Birthday = settings.Height = settings.Weight = settings.StepSize = 77;
        settings.SlightMoving = settings.HourMode = settings.FineTune = 77;
        summary.TotalSteps = summary.TotalPeriod = 77;
        for (Mission &m : summary.Missions)
            m = {77, 77, 77.0, 77, 77, 77, 77};
        device.DisplayMode = device.ManualFineTune = 77;
    }

    void Read(const std::string &content, uint32_t tick = 5000, int systemLanguage = 0)
    {
        // Empty content writes nothing, so the file from an earlier Read in the same test is left
        // in place.
        if (!content.empty())
            dir.Write("Stridon2.INI", content);
        Scramble();
        // The tick fills missing mission start times, and systemLanguage is used when the file
        // sets no Language.
        ReadStartupSettings(file, settings, summary, device, tick, systemLanguage);
    }

    TempDir dir;
    ProfileFile file{dir / "Stridon2.INI"};
    SettingsValues settings;
    SummaryMissions summary;
    DeviceState device;
};

TEST_F(ReadStartupSettingsTest, MissingFileGivesEveryDefault)
{
    // Tick 123456 and language 2 are chosen so they can be seen: every mission StartTime must take
    // the tick, and Language must take 2.
    Read("", 123456, 2);
    EXPECT_EQ(settings.Language, 2);
    EXPECT_EQ(settings.ForceUpgrade, 0);
    EXPECT_EQ(settings.AutoUpgrade, 1);
    EXPECT_EQ(settings.AutoConfirm, 0);
    EXPECT_EQ(settings.UnitMode, 0);
    EXPECT_EQ(settings.FetchingLog, 0);
    EXPECT_EQ(settings.ExtraEXE, 0);
    EXPECT_EQ(settings.ExtraEXEFileName, "");
    EXPECT_EQ(summary.TotalSteps, 0);
    EXPECT_EQ(summary.TotalPeriod, 0);
    EXPECT_EQ(settings.Birthday, 20000201);
    EXPECT_EQ(settings.Height, 0);
    EXPECT_EQ(settings.Weight, 0);
    EXPECT_EQ(settings.StepSize, 0);
    for (const Mission &m : summary.Missions) {
        EXPECT_EQ(m.Mode, 0);
        EXPECT_EQ(m.Status, 0);
        EXPECT_EQ(m.Goes, 0.0);
        EXPECT_EQ(m.CurSteps, 0);
        EXPECT_EQ(m.CurPeriodM, 0);
        EXPECT_EQ(m.StartTime, 123456u);
        EXPECT_FALSE(m.StartClock.has_value());
    }
    EXPECT_EQ(device.DisplayMode, 0);
    EXPECT_EQ(device.ManualFineTune, 1);
    EXPECT_EQ(settings.SlightMoving, 0);
    EXPECT_EQ(settings.HourMode, 0);
    EXPECT_EQ(settings.FineTune, 0);
    EXPECT_TRUE(PersonalInfoMissing(settings));
}

// Cut to the 511 bytes kept, the tool's path would name another program: none is run.
TEST_F(ReadStartupSettingsTest, AToolPathLongerThanTheSettingsKeepIsNoTool)
{
    // "/opt/" is 5 bytes, so this path is 511 bytes, the most that is kept; one more character
    // makes 512, and the path becomes empty.
    const std::string longest = "/opt/" + std::string(506, 't');
    Read("[Advance]\nExtraEXE=1\nExtraEXEFileName=" + longest + "\n");
    EXPECT_EQ(settings.ExtraEXEFileName, longest);
    Read("[Advance]\nExtraEXE=1\nExtraEXEFileName=" + longest + "x\n");
    EXPECT_EQ(settings.ExtraEXEFileName, "");
}

TEST_F(ReadStartupSettingsTest, EveryKeyReachesItsValue)
{
    // One key per checked field, in the section the reader looks in; the Date key in LastChange is
    // present, but no field is checked against it.
    Read("[Advance]\nLanguage=3\nForceUpgrade=1\nAutoUpgrade=0\nAutoConfirm=1\n"
         "FetchingLog=1\nExtraEXE=1\nExtraEXEFileName=/opt/tool --x\nDisplayMode=1\n"
         "ManualFineTune=0\n"
         "[Current]\nUnitMode=1\n"
         "[Summary]\nTotalSteps=123456\nTotalPeriod=789\n"
         "[Personal]\nBirthday=19750612\nHeight=182\nWeight_g=81500\nWeight=90\nStepSize=75\n"
         "[Mission]\nA_Mode=2\nA_Status=1\nA_Goes=12.500000\nA_CurSteps=4000\n"
         "A_CurPeriodM=30\nA_StartTime=-5\n"
         "B_Mode=3\nB_Status=0\nB_Goes=7\nB_CurSteps=11\nB_CurPeriodM=12\nB_StartTime=99\n"
         "[Sleep]\nSlightMoving=8\n"
         "[LastChange]\nHourMode=1\nFineTune=-12\nDate=2015-05-27 10:00:00\n");
    EXPECT_EQ(settings.Language, 3);
    EXPECT_EQ(settings.ForceUpgrade, 1);
    EXPECT_EQ(settings.AutoUpgrade, 0);
    EXPECT_EQ(settings.AutoConfirm, 1);
    EXPECT_EQ(settings.UnitMode, 1);
    EXPECT_EQ(settings.FetchingLog, 1);
    EXPECT_EQ(settings.ExtraEXE, 1);
    EXPECT_EQ(settings.ExtraEXEFileName, "/opt/tool --x");
    EXPECT_EQ(summary.TotalSteps, 123456);
    EXPECT_EQ(summary.TotalPeriod, 789);
    EXPECT_EQ(settings.Birthday, 19750612);
    EXPECT_EQ(settings.Height, 182);
    EXPECT_EQ(settings.Weight, 81500); // Weight_g wins over Weight
    EXPECT_EQ(settings.StepSize, 75);
    const Mission &a = summary.Missions[0];
    EXPECT_EQ(a.Mode, 2);
    EXPECT_EQ(a.Status, 1);
    EXPECT_DOUBLE_EQ(a.Goes, 12.5);
    EXPECT_EQ(a.CurSteps, 4000);
    EXPECT_EQ(a.CurPeriodM, 30);
    EXPECT_EQ(a.StartTime, 0xFFFFFFFBu); // the tick was written as a signed number
    const Mission &b = summary.Missions[1];
    EXPECT_EQ(b.Mode, 3);
    EXPECT_EQ(b.Status, 0);
    EXPECT_DOUBLE_EQ(b.Goes, 7.0);
    EXPECT_EQ(b.CurSteps, 11);
    EXPECT_EQ(b.CurPeriodM, 12);
    EXPECT_EQ(b.StartTime, 99u);
    EXPECT_EQ(device.DisplayMode, 1);
    EXPECT_EQ(device.ManualFineTune, 0);
    EXPECT_EQ(settings.SlightMoving, 8);
    EXPECT_EQ(settings.HourMode, 1);
    EXPECT_EQ(settings.FineTune, -12);
    EXPECT_FALSE(PersonalInfoMissing(settings));
}

TEST_F(ReadStartupSettingsTest, FiveFlagsAreReducedToZeroOrOne)
{
    // For the five flags any nonzero value becomes 1, so -1 and -7 both read as 1.
    Read("[Advance]\nForceUpgrade=5\nAutoUpgrade=-1\nAutoConfirm=2\nFetchingLog=100\n"
         "ExtraEXE=-7\nManualFineTune=4\nDisplayMode=3\n[Current]\nUnitMode=2\n");
    EXPECT_EQ(settings.ForceUpgrade, 1);
    EXPECT_EQ(settings.AutoUpgrade, 1);
    EXPECT_EQ(settings.AutoConfirm, 1);
    EXPECT_EQ(settings.FetchingLog, 1);
    EXPECT_EQ(settings.ExtraEXE, 1);
    // The other values are kept as they stand.
    EXPECT_EQ(device.ManualFineTune, 4);
    EXPECT_EQ(device.DisplayMode, 3);
    EXPECT_EQ(settings.UnitMode, 2);
}

struct WeightCase {
    const char *personal;
    int grams;
};

TEST_F(ReadStartupSettingsTest, WeightComesFromGramsOrElseKilograms)
{
    // A nonzero Weight_g is taken as it stands, even when negative. When Weight_g is zero or
    // absent, Weight in kilograms is multiplied by 1000, so 70 gives 70000. 3000000 kg would be
    // 3e9 grams, beyond 2147483647, so the result is clamped.
    const WeightCase cases[] = {
        {"Weight=70\n", 70000},
        {"Weight_g=0\nWeight=70\n", 70000},
        {"Weight_g=0\n", 0},
        {"Weight_g=65250\n", 65250},
        {"Weight_g=65250\nWeight=70\n", 65250},
        {"Weight_g=-5\nWeight=70\n", -5},
        {"Weight=abc\n", 0},
        // Kilograms too large for grams stop at the limit instead of overflowing.
        {"Weight=3000000\n", 2147483647},
    };
    for (const WeightCase &c : cases) {
        Read(std::string("[Personal]\n") + c.personal);
        EXPECT_EQ(settings.Weight, c.grams) << c.personal;
    }
}

TEST_F(ReadStartupSettingsTest, LanguageFromTheFileReplacesTheSystemLanguage)
{
    // A file without a Language key keeps the system language, while any Language key replaces it,
    // even 0.
    Read("[Advance]\nAutoUpgrade=1\n", 0, 2);
    EXPECT_EQ(settings.Language, 2);
    Read("[Advance]\nLanguage=0\n", 0, 2);
    EXPECT_EQ(settings.Language, 0);
    Read("[Advance]\nLanguage=7\n", 0, 1);
    EXPECT_EQ(settings.Language, 7); // the catalogue shows English for it
}

TEST_F(ReadStartupSettingsTest, MissingStartTimeIsTheTickOfTheRead)
{
    // The tick 0xFFFFFF00 is near the top of the unsigned 32-bit range, so a missing A_StartTime
    // must take it without loss, while B keeps its written 42.
    Read("[Mission]\nA_Status=1\nB_StartTime=42\n", 0xFFFFFF00u);
    EXPECT_EQ(summary.Missions[0].StartTime, 0xFFFFFF00u);
    EXPECT_EQ(summary.Missions[1].StartTime, 42u);
}

TEST_F(ReadStartupSettingsTest, WallClockStartIsReadOnlyWhenItIsANumber)
{
    struct Case {
        const char *value;
        std::optional<int64_t> seconds;
    };
    // Only a whole decimal number that fits in int64_t is read; empty text, trailing letters or
    // overflow leave StartClock empty. 4102444800 exceeds the 32-bit signed range, so 64 bits must
    // be used.
    const Case cases[] = {
        {"1433320200", 1433320200},
        {"4102444800", 4102444800}, // beyond 2038
        {"-60", -60},
        {"", std::nullopt},
        {"12ab", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        Read(std::string("[Mission]\nA_StartClock=") + c.value + "\n");
        EXPECT_EQ(summary.Missions[0].StartClock, c.seconds) << c.value;
        EXPECT_FALSE(summary.Missions[1].StartClock.has_value()) << c.value;
    }
    // A value written by FormatSeconds for mission B must come back through the reader as the same
    // number.
    ASSERT_TRUE(file.WriteString(Ini::Mission, Ini::MissionKey(1, Ini::StartClock),
                                 Ini::FormatSeconds(4102444800)));
    Scramble();
    ReadStartupSettings(file, settings, summary, device, 1, 0);
    EXPECT_EQ(summary.Missions[1].StartClock, 4102444800);
}

TEST_F(ReadStartupSettingsTest, WrittenValuesReadBackTheSame)
{
    // Each value is written with the Ini formatter for its kind and read back, so writer and
    // reader must agree on every form.
    ASSERT_TRUE(file.WriteString(Ini::LastChange, Ini::FineTune, Ini::FormatInt(-12)));
    ASSERT_TRUE(
        file.WriteString(Ini::Mission, Ini::MissionKey(1, Ini::Goes), Ini::FormatFraction(3.25)));
    ASSERT_TRUE(file.WriteString(Ini::Mission, Ini::MissionKey(0, Ini::StartTime),
                                 Ini::FormatTick(0xFFFFFFF0u)));
    ASSERT_TRUE(file.WriteString(Ini::Advance, Ini::ManualFineTune, Ini::FormatFlag(false)));
    Scramble();
    ReadStartupSettings(file, settings, summary, device, 1, 0);
    EXPECT_EQ(settings.FineTune, -12);
    EXPECT_DOUBLE_EQ(summary.Missions[1].Goes, 3.25);
    EXPECT_EQ(summary.Missions[0].StartTime, 0xFFFFFFF0u);
    EXPECT_EQ(device.ManualFineTune, 0);
    // Sections appear in first-write order, and mission keys carry their A_ or B_ prefix.
    EXPECT_EQ(TempDir::Read(file.Path()),
              "[LastChange]\nFineTune=-12\n[Mission]\nB_Goes=3.250000\nA_StartTime=-16\n"
              "[Advance]\nManualFineTune=0\n");
}

TEST_F(ReadStartupSettingsTest, PersonalInfoMissingWhileAnyValueIsNotPositive)
{
    // Each file leaves one of height, weight and step size unset or negative, and any value not
    // above zero counts as missing.
    const char *files[] = {
        "[Personal]\nWeight_g=70000\nStepSize=70\n",
        "[Personal]\nHeight=180\nStepSize=70\n",
        "[Personal]\nHeight=180\nWeight_g=70000\nStepSize=-1\n",
    };
    for (const char *content : files) {
        Read(content);
        EXPECT_TRUE(PersonalInfoMissing(settings)) << content;
    }
    // Weight=70 becomes 70000 grams, so all three values are positive.
    Read("[Personal]\nHeight=180\nWeight=70\nStepSize=70\n");
    EXPECT_FALSE(PersonalInfoMissing(settings));
}

} // namespace
