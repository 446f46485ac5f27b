/*
 * Pins down the byte layout that BuildCommandBlock makes from a settings record, a letter, a
 * manual flag, a form and a clock time. One full record is checked byte for byte. Table-driven
 * cases then single out the hour and fine-tune bytes, the padding of the 40-column picture, the
 * 36-character message limit and the alarm byte. Each case builds a fresh DeviceBlock and reads
 * fixed offsets, so a field that moves fails here by its offset.
 */
#include "device/CommandBlock.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

std::tm At(int year, int month, int day, int hour, int minute, int second)
{
    return LocalTime(year, month, day, hour, minute, second);
}

// Starts from ResetBeforeStatusRead, then gives each field that the byte-for-byte test checks its
// own value, so a field written to the wrong offset shows up as a mismatch.
DeviceSettingsRecord FullRecord()
{
    DeviceSettingsRecord r;
    ResetBeforeStatusRead(r);
    r.SetMessage("Hello");
    r.UPic[0] = 0x3C;
    r.UPic[1] = 0x42;
    r.Disp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    r.Sped = 7;
    r.TAdj = -12;
    r.TAdjSuggested = 33;
    r.HMod = 1;
    r.SleepMonitorOn = 1;
    r.SleepStartHour = 22;
    r.SleepStartMinute = 30;
    r.SleepStopHour = 6;
    r.SleepStopMinute = 45;
    r.AlarmOn = 1;
    r.AlarmEveryDay = 1;
    r.AlarmHour = 7;
    r.AlarmMinute = 15;
    r.SmartDisplay = 1;
    r.LedPowerControl = 1;
    r.LedPowerFromHour = 9;
    r.LedPowerToHour = 21;
    r.Fahrenheit = 1;
    r.EchoFlag0 = 0;
    r.EchoFlag1 = 1;
    return r;
}

} // namespace

TEST(CommandBlock, TimeSetFormByteForByte)
{
    const DeviceBlock b = BuildCommandBlock(FullRecord(), 'E', true, CommandBlockForm::TimeSet,
                                            At(2026, 12, 31, 23, 59, 58));
    // Value-initialised, so every offset not set below must come out zero; the final loop compares
    // all bytes, not only the ones set.
    DeviceBlock expected{};
    std::memcpy(expected.data(), "PasuWatch Q7E V1", 16);
    // The year goes out as two digits: 2026 becomes 26, followed by month, day, hour, minute and
    // second at offsets 16 to 21.
    const uint8_t clock[] = {26, 12, 31, 23, 59, 58};
    std::memcpy(expected.data() + 16, clock, 6);
    expected[30] = 0x12;
    // With the manual flag, TimeSet takes TAdj rather than TAdjSuggested (33); -12 is stored as
    // its two's-complement byte, 256 - 12 = 244 = 0xF4.
    expected[31] = 0xF4; // -12
    expected[32] = 7;
    for (int i = 0; i < 10; ++i)
        expected[33 + i] = static_cast<uint8_t>(i + 1);
    expected[45] = 0xED;
    expected[46] = 9;
    expected[47] = 21;
    std::memcpy(expected.data() + 48, "Hello", 5);
    expected[112] = 0x3C;
    expected[113] = 0x42;
    // Only the first two picture columns are set, so the other 38 (offsets 114 to 151) are
    // trailing blanks and go out as 0xFF.
    for (int i = 114; i < 152; ++i)
        expected[i] = 0xFF;
    expected[160] = 0xC1;
    // Sleep start, sleep stop and alarm times, each as hour then minute, from offset 161.
    const uint8_t schedule[] = {22, 30, 6, 45, 7, 15};
    std::memcpy(expected.data() + 161, schedule, 6);
    expected[175] = 1;
    expected[176] = 2;
    expected[193] = 0xFF;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(b[i], expected[i]) << "byte " << i;
}

// One table row: the inputs that decide bytes 30 and 31, and the two bytes expected.
struct FormCase {
    CommandBlockForm Form;
    bool Manual;
    int HMod;
    int TAdj;
    int TAdjSuggested;
    uint8_t HourByte;
    uint8_t FineTuneByte;
};

class CommandBlockForms : public ::testing::TestWithParam<FormCase>
{
};

// In TimeSet form byte 30 follows HMod (1 gives 0x12, 0 gives 0x24), and in Factory form it is
// 0x24 whatever HMod is. The fine tune comes from TAdj when manual or in Factory form, otherwise
// from TAdjSuggested, and is clamped to -99..99: TAdj 300 gives 0x63 and -128 gives 0x9D.
TEST_P(CommandBlockForms, HourModeAndFineTune)
{
    DeviceSettingsRecord r;
    r.HMod = GetParam().HMod;
    r.TAdj = GetParam().TAdj;
    r.TAdjSuggested = GetParam().TAdjSuggested;
    const DeviceBlock b =
        BuildCommandBlock(r, 'A', GetParam().Manual, GetParam().Form, At(2015, 5, 27, 8, 0, 0));
    EXPECT_EQ(b[30], GetParam().HourByte);
    EXPECT_EQ(b[31], GetParam().FineTuneByte);
}

// A fine tune beyond the device's -99..99, as a drift of more than 99 s a day suggests,
// goes out as the nearest end of that range: its low byte alone would turn a slower
// clock into a faster one.
INSTANTIATE_TEST_SUITE_P(
    All, CommandBlockForms,
    ::testing::Values(FormCase{CommandBlockForm::TimeSet, true, 0, 5, -140, 0x24, 5},
                      FormCase{CommandBlockForm::TimeSet, true, 1, 5, -140, 0x12, 5},
                      FormCase{CommandBlockForm::TimeSet, false, 1, 5, 7, 0x12, 7},
                      FormCase{CommandBlockForm::TimeSet, false, 1, 5, -140, 0x12, 0x9D},
                      FormCase{CommandBlockForm::TimeSet, false, 0, 5, 150, 0x24, 0x63},
                      FormCase{CommandBlockForm::TimeSet, false, 0, 5, 99, 0x24, 0x63},
                      FormCase{CommandBlockForm::TimeSet, false, 0, 5, -99, 0x24, 0x9D},
                      FormCase{CommandBlockForm::TimeSet, true, 0, 300, 0, 0x24, 0x63},
                      FormCase{CommandBlockForm::Factory, false, 1, 5, -140, 0x24, 5},
                      FormCase{CommandBlockForm::Factory, true, 0, 5, 0, 0x24, 5},
                      FormCase{CommandBlockForm::Factory, true, 0, -128, 0, 0x24, 0x9D}));

struct PictureCase {
    std::string Name;
    std::array<uint8_t, 40> In;
    std::array<uint8_t, 40> Out;
};

std::array<uint8_t, 40> Filled(uint8_t value)
{
    std::array<uint8_t, 40> a;
    a.fill(value);
    return a;
}

std::array<uint8_t, 40> With(std::array<uint8_t, 40> a, int at, uint8_t value)
{
    a[at] = value;
    return a;
}

class CommandBlockPicture : public ::testing::TestWithParam<PictureCase>
{
};

// Columns after the last non-zero one become 0xFF, while zeros before it stay, as the "inner zero
// kept" row shows. Byte 152 staying 0 shows that the padding stops at the 40th column.
TEST_P(CommandBlockPicture, TrailingBlankColumnsBecomeFF)
{
    DeviceSettingsRecord r;
    r.UPic = GetParam().In;
    const DeviceBlock b =
        BuildCommandBlock(r, 'A', true, CommandBlockForm::TimeSet, At(2015, 1, 1, 0, 0, 0));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(b[112 + i], GetParam().Out[i]) << GetParam().Name << " column " << i;
    EXPECT_EQ(b[152], 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, CommandBlockPicture,
    ::testing::Values(
        PictureCase{"all zero", Filled(0), Filled(0xFF)},
        PictureCase{"one column", With(Filled(0), 0, 0x05), With(Filled(0xFF), 0, 0x05)},
        PictureCase{"inner zero kept", With(With(Filled(0), 0, 0x05), 2, 0x07),
                    With(With(With(Filled(0xFF), 0, 0x05), 1, 0x00), 2, 0x07)},
        PictureCase{"last column set", With(Filled(0), 39, 0x81), With(Filled(0), 39, 0x81)}),
    [](const auto &tp) {
        // gtest test names may hold only letters, digits and underscores, so spaces in the case
        // name become underscores.
        std::string n = tp.param.Name;
        for (char &c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST(CommandBlock, MessageOf36CharactersLeavesByte84Zero)
{
    DeviceSettingsRecord r;
    // SetMessage gets 44 characters. Only the first 36 reach offsets 48 to 83, and the rest does
    // not spill into byte 84.
    const std::string text(36, 'M');
    r.SetMessage(text + "overflow");
    const DeviceBlock b =
        BuildCommandBlock(r, 'A', true, CommandBlockForm::TimeSet, At(2015, 1, 1, 0, 0, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(b.data()) + 48, 36), text);
    EXPECT_EQ(b[84], 0);
}

TEST(CommandBlock, AlarmDailyBitOnlyWithAlarmOn)
{
    DeviceSettingsRecord r;
    r.AlarmEveryDay = 1;
    DeviceBlock b =
        BuildCommandBlock(r, 'A', true, CommandBlockForm::TimeSet, At(2015, 1, 1, 0, 0, 0));
    // The daily flag counts only together with AlarmOn: set alone it leaves byte 160 at zero,
    // while AlarmOn alone gives 0x80.
    EXPECT_EQ(b[160], 0);
    r.AlarmOn = 1;
    r.AlarmEveryDay = 0;
    b = BuildCommandBlock(r, 'A', true, CommandBlockForm::TimeSet, At(2015, 1, 1, 0, 0, 0));
    EXPECT_EQ(b[160], 0x80);
}
