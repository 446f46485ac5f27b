/*
 * Runs the two device imports against a simulated device: page-based variant 'A' through
 * ImportDevicePages and record-based variant 'E' through ImportDeviceRecords. Each test writes
 * device q7 with AddDevice, fills its memory file with SetPages or SetRecords, runs an import with
 * a fixture context and then checks archive cells, totals, the simulator's command log and the
 * memory file. In these tests the memory file is emptied only when an import ends with
 * EndTransfer. Every failing path is checked to leave that file byte for byte as it was. Tests
 * that loop over cases reset the work folder, summary and simulator state themselves, since the
 * fixture is built once per test.
 */
#include "archive/ImportDayFiles.h"
#include "archive/ImportDevicePages.h"
#include "archive/ImportDeviceRecords.h"

#include "archive/ClearArchiveRanges.h"
#include "archive/ResetArchive.h"

#include "ImportFixture.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "platform/sim/firmware/SimulatedDevice.h"

#include <gtest/gtest.h>

namespace
{

// A page record (64 bytes): header and the given values, the rest 0.
std::string PageRecordBytes(int yearByte, int month, int day, int hour,
                            std::vector<int> values = {})
{
    std::string bytes(64, '\0');
    bytes[0] = static_cast<char>(yearByte);
    bytes[1] = static_cast<char>(month);
    bytes[2] = static_cast<char>(day);
    bytes[3] = static_cast<char>(hour);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Each value is a big-endian 16-bit word at bytes 4+2k and 5+2k after the four header
        // bytes, so at most 30 values fit, the 30th filling bytes 62 and 63.
        bytes[4 + 2 * k] = static_cast<char>(values[k] >> 8);
        bytes[5 + 2 * k] = static_cast<char>(values[k] & 0xFF);
    }
    return bytes;
}

// What a page record reads as where the device's memory was erased.
const std::string ErasedPageRecord(64, '\xFF');

// A device record (512 bytes) with every value the same.
std::string RecordBytes(int yearByte, int month, int day, int hour, int value, bool last)
{
    std::string bytes(512, '\0');
    bytes[0] = static_cast<char>(yearByte);
    bytes[1] = static_cast<char>(month);
    bytes[2] = static_cast<char>(day);
    bytes[3] = static_cast<char>(hour);
    // The 144 values are little-endian, unlike the page values, and fill bytes 4 to 291. In these
    // tests a record covers 12 hours, one value per 5 minutes.
    for (int i = 0; i < 144; ++i) {
        bytes[4 + 2 * i] = static_cast<char>(value & 0xFF);
        bytes[5 + 2 * i] = static_cast<char>(value >> 8);
    }
    // Byte 292, right after the values, carries the last mark: 15 marks the record as the last
    // one, 0 lets the reading go on.
    bytes[292] = last ? 15 : 0;
    return bytes;
}

// Adds to ImportFixture a simulator rooted in the temp folder, with one device named q7 whose
// memory lives in files under sim/devices.
class DeviceImport : public ImportFixture
{
protected:
    // ASSERT in a void helper returns only from the helper, so a failed write or open does not
    // stop the calling test by itself.
    void AddDevice(char variant)
    {
        SimulatedDevice device;
        device.Name = "q7";
        device.Variant = variant;
        ASSERT_TRUE(WriteSimulatedDevice(simFolder, device));
        handle = sim.OpenDevicePath(SimulatedDeviceFile(simFolder, "q7").string());
        ASSERT_NE(handle, InvalidDeviceHandle);
    }
    // Pages: page number -> the records it holds, in order.
    void SetPages(const std::map<int, std::vector<std::string>> &pages)
    {
        // Builds the whole page memory: 128 zero-filled pages of 512 bytes. Record r of page p
        // goes at p*512 + r*64, so eight records fill a page; for example, page 8 record 3 starts
        // at 4288.
        std::string memory(128 * 512, '\0');
        for (const auto &[page, records] : pages) {
            for (std::size_t r = 0; r < records.size(); ++r)
                memory.replace(static_cast<std::size_t>(page) * 512 + r * 64, 64, records[r]);
        }
        ASSERT_TRUE(ReplaceSimulatorFile(simFolder / "devices" / "q7.pages", memory));
    }
    void SetRecords(const std::vector<std::string> &records)
    {
        // Records are joined back to back, 512 bytes each, with nothing after the last one.
        std::string memory;
        for (const std::string &r : records)
            memory += r;
        ASSERT_TRUE(ReplaceSimulatorFile(simFolder / "devices" / "q7.records", memory));
    }
    std::string Memory(const char *extension) const
    {
        // Tests compare this with a copy taken before the import to show the device kept its data,
        // or with "" once the device forgot it.
        return TempDir::Read(simFolder / "devices" / (std::string("q7") + extension));
    }
    std::vector<int> PagesRead() const
    {
        std::vector<int> pages;
        // Byte 4 of each logged ReadPage command block holds the page number, so the list follows
        // the order of the reads.
        for (const SimLogEntry &entry : sim.Log()) {
            if (entry.Command == SimCommand::ReadPage)
                pages.push_back(entry.Cdb[4]);
        }
        return pages;
    }
    int Commands(SimCommand command) const
    {
        int n = 0;
        for (const SimLogEntry &entry : sim.Log())
            n += entry.Command == command;
        return n;
    }

    // Declared after the fixture's dir and before sim, since each of these initializers uses the
    // member before it.
    std::filesystem::path simFolder = dir / "sim";
    DeviceSimulator sim{simFolder};
    int handle = InvalidDeviceHandle;
};

TEST_F(DeviceImport, PageValueSevenAndTheEndOfTheData)
{
    AddDevice('A');
    // Value 7 in slot 0 of hour 10 splits over minutes 600 and 601 as 3 and 4. Values 1 and 2 of
    // hour 11 give 0 and 1 at 660/661 and 1 and 1 at 662/663. The erased record ends the data, so
    // the hour-12 record with 100 is never taken.
    SetPages({{8,
               {PageRecordBytes(15, 5, 27, 10, {7}), PageRecordBytes(15, 5, 27, 11, {1, 2}),
                ErasedPageRecord, PageRecordBytes(15, 5, 27, 12, {100})}}});
    ImportContext context = Context();
    const ImportResult result = ImportDevicePages(sim, handle, context);
    // Steps are 7 + 1 + 2 = 10.
    EXPECT_EQ(result, (ImportResult{0, 10, 5}));
    EXPECT_EQ(Cell(2015, 5, 27, 600), 3);
    EXPECT_EQ(Cell(2015, 5, 27, 601), 4);
    EXPECT_EQ(Cell(2015, 5, 27, 660), 0);
    EXPECT_EQ(Cell(2015, 5, 27, 661), 1);
    EXPECT_EQ(Cell(2015, 5, 27, 662), 1);
    EXPECT_EQ(Cell(2015, 5, 27, 663), 1);
    EXPECT_EQ(Cell(2015, 5, 27, 720), 0);
    EXPECT_EQ(summary.TotalSteps, 10);
    EXPECT_EQ(summary.TotalPeriod, 5); // 2 minutes for 7, 1 for 1, 2 for 2
    // Something was found on page 8, so the high pages are not read.
    EXPECT_EQ(PagesRead(), std::vector<int>{8});
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 1);
    EXPECT_EQ(Memory(".pages"), "") << "the device forgot its data";
    // Pending messages ran before the page read and before each of the 3 records.
    EXPECT_EQ(pumps, 4);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DeviceImport, InvalidFirstRecordGoesOnWithPage96)
{
    AddDevice('A');
    std::vector<std::string> full;
    for (int h = 0; h < 8; ++h)
        full.push_back(PageRecordBytes(15, 6, 1, h, {2}));
    // Page 8 starts with an erased record, so its second record is ignored and the reading goes on
    // at page 96. Page 96 holds eight records, so page 98 is read next and page 97 is skipped.
    SetPages({{8, {ErasedPageRecord, PageRecordBytes(15, 5, 27, 10, {7})}},
              {96, full},
              {98, {PageRecordBytes(15, 6, 1, 8, {2})}}});
    ImportContext context = Context();
    // Nine records of value 2 give 18 steps; each value splits 1 and 1 over two minutes, which
    // makes 18 minutes.
    EXPECT_EQ(ImportDevicePages(sim, handle, context), (ImportResult{0, 18, 18}));
    EXPECT_EQ(PagesRead(), (std::vector<int>{8, 96, 98}));
    for (int h = 0; h <= 8; ++h) {
        EXPECT_EQ(Cell(2015, 6, 1, h * 60), 1);
        EXPECT_EQ(Cell(2015, 6, 1, h * 60 + 1), 1);
    }
    // The record after the erased one on page 8 is not taken.
    EXPECT_EQ(Cell(2015, 5, 27, 600), 0);
}

TEST_F(DeviceImport, PagesOf2024AndLaterAreTakenOver)
{
    AddDevice('A');
    std::vector<int> lastTwoMinutes(30, 0);
    lastTwoMinutes[29] = 4;
    // Year bytes 24, 26 and 99 land in 2024, 2026 and 2099, the leap day 2024-02-29 included.
    SetPages({{8,
               {PageRecordBytes(24, 2, 29, 23, {10}), PageRecordBytes(26, 3, 1, 0, {7, 0, 3}),
                PageRecordBytes(99, 12, 31, 23, lastTwoMinutes),
                PageRecordBytes(100, 1, 1, 0, {50})}}}); // year byte 100 ends the reading
    ImportContext context = Context();
    // Steps are 10 + 7 + 0 + 3 + 4 = 24. Minutes are two each for 10, 7, 3 and 4 and none for the
    // 0 slot, which makes 8.
    EXPECT_EQ(ImportDevicePages(sim, handle, context), (ImportResult{0, 24, 8}));
    EXPECT_EQ(Cell(2024, 2, 29, 23 * 60), 5);
    EXPECT_EQ(Cell(2024, 2, 29, 23 * 60 + 1), 5);
    EXPECT_EQ(Cell(2026, 3, 1, 0), 3);
    EXPECT_EQ(Cell(2026, 3, 1, 1), 4);
    // Slot 2, value 3, covers minutes 4 and 5 as 1 and 2.
    EXPECT_EQ(Cell(2026, 3, 1, 4), 1);
    EXPECT_EQ(Cell(2026, 3, 1, 5), 2);
    // Slot 29 is the last two minutes of the hour.
    EXPECT_EQ(Cell(2099, 12, 31, 23 * 60 + 58), 2);
    EXPECT_EQ(Cell(2099, 12, 31, 23 * 60 + 59), 2);
    EXPECT_EQ(summary.TotalSteps, 24);
    EXPECT_EQ(PagesRead(), std::vector<int>{8});
    // Only once the months are written does the device forget its data.
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 1);
    EXPECT_EQ(Memory(".pages"), "");
}

TEST_F(DeviceImport, PagesThatAreNotUnderstoodStayOnTheDevice)
{
    // No record passes the checks, on the low pages or the high ones.
    AddDevice('A');
    // Year byte 0 on page 8 and month 13 on page 96 each fail the checks.
    SetPages({{8, {PageRecordBytes(0, 5, 27, 10, {7}), PageRecordBytes(15, 5, 27, 11, {1})}},
              {96, {PageRecordBytes(15, 13, 1, 0, {9})}}});
    const std::string before = Memory(".pages");
    ImportContext context = Context();
    EXPECT_EQ(ImportDevicePages(sim, handle, context), (ImportResult{}));
    EXPECT_EQ(PagesRead(), (std::vector<int>{8, 96}));
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
    EXPECT_EQ(Memory(".pages"), before);
    EXPECT_FALSE(std::filesystem::exists(work / "Data"));
}

TEST_F(DeviceImport, RecordsThatAreNotUnderstoodStayOnTheDevice)
{
    // A first record that fails the checks ends the reading; the device keeps it all.
    AddDevice('E');
    // The first record has month 13, so the valid, last-marked one after it is not taken either.
    SetRecords({RecordBytes(15, 13, 27, 0, 5, false), RecordBytes(15, 5, 27, 12, 5, true)});
    const std::string before = Memory(".records");
    ImportContext context = Context();
    EXPECT_EQ(ImportDeviceRecords(sim, handle, context), (ImportResult{}));
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
    EXPECT_EQ(Memory(".records"), before);
    // Unlike a short answer, a record that fails the checks shows no message.
    EXPECT_TRUE(messages.empty());
}

// A page or record of which only a part arrived, though the device said all was well,
// is not the end of the data: the device keeps all it holds for the next time.
TEST_F(DeviceImport, AnAnswerThatArrivesShortKeepsTheDataOnTheDevice)
{
    // Each case names the command whose answer is cut and whether part of it or none of it
    // arrives.
    struct Case {
        const char *name;
        char variant;
        SimCommand command;
        SimFaultKind kind;
    };
    const Case cases[] = {
        {"part of a page", 'A', SimCommand::ReadPage, SimFaultKind::ShortAnswer},
        {"page without data", 'A', SimCommand::ReadPage, SimFaultKind::NoAnswer},
        {"part of a record", 'E', SimCommand::ReadRecord, SimFaultKind::ShortAnswer},
        {"record without data", 'E', SimCommand::ReadRecord, SimFaultKind::NoAnswer},
    };
    // The fixture lives across cases, so each one clears the work folder, summary, messages and
    // the simulator's faults and log before writing the device again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        summary = {};
        messages.clear();
        sim.ClearFaults();
        sim.ClearLog();
        AddDevice(c.variant);
        if (c.variant == 'E') {
            SetRecords({RecordBytes(15, 5, 27, 0, 5, false), RecordBytes(15, 5, 27, 12, 5, false),
                        RecordBytes(15, 5, 28, 0, 5, true)});
        } else {
            std::map<int, std::vector<std::string>> pages;
            // Pages 8 and 10 get eight records each, hours 0 to 7 and 8 to 15. Page 8 is full, so
            // the reading goes on to page 10, and that is the read the fault cuts short.
            for (int page = 8; page <= 10; page += 2) {
                for (int r = 0; r < 8; ++r)
                    pages[page].push_back(PageRecordBytes(15, 5, 27, (page - 8) * 4 + r, {9, 9}));
            }
            SetPages(pages);
        }
        const std::string extension = c.variant == 'E' ? ".records" : ".pages";
        const std::string before = Memory(extension.c_str());
        // The first answer arrives whole, of the second only 200 of its 512 bytes (or none).
        sim.InjectFault({c.kind, c.command, 1, false, 200});
        ImportContext context = Context();
        const ImportResult result = c.variant == 'E' ? ImportDeviceRecords(sim, handle, context)
                                                     : ImportDevicePages(sim, handle, context);
        // Even the whole first page or record is not taken.
        EXPECT_EQ(result.Steps, 0);
        EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
        EXPECT_TRUE(Memory(extension.c_str()) == before) << "the device keeps its data";
        EXPECT_EQ(summary.TotalSteps, 0);
        EXPECT_FALSE(std::filesystem::exists(work / "Data"));
        EXPECT_EQ(messages, std::vector<std::u16string>{u"### Data Collection Error ###"});
    }
}

TEST_F(DeviceImport, AllLowPagesAreReadWhenFull)
{
    AddDevice('A');
    std::map<int, std::vector<std::string>> pages;
    int hour = 0;
    // Four pages of eight hourly records from May 1, hour 0, one step each, with the hour counter
    // running 0 to 31 across pages 8, 10, 12 and 14.
    for (int page = 8; page <= 14; page += 2) {
        for (int r = 0; r < 8; ++r, ++hour)
            pages[page].push_back(PageRecordBytes(15, 5, 1 + hour / 24, hour % 24, {1}));
    }
    pages[96] = {PageRecordBytes(15, 7, 1, 0, {9})};
    SetPages(pages);
    ImportContext context = Context();
    EXPECT_EQ(ImportDevicePages(sim, handle, context).Steps, 32);
    // Page 14 is full, yet the reading stops there: page 96 is not read and its July record stays
    // out.
    EXPECT_EQ(PagesRead(), (std::vector<int>{8, 10, 12, 14}));
    EXPECT_EQ(Cell(2015, 7, 1, 1), 0);
}

TEST_F(DeviceImport, SlightMovingKeepsRestOutOfTheMissions)
{
    AddDevice('A');
    // With SlightMoving at 3, the totals take all 15 steps and 4 minutes. The active mission 1
    // takes only the 8 of slot 1 and its two minutes.
    settings.SlightMoving = 3;
    summary.Missions[1].Status = 1;
    SetPages({{8, {PageRecordBytes(15, 5, 27, 10, {7, 8})}}});
    ImportContext context = Context();
    EXPECT_EQ(ImportDevicePages(sim, handle, context), (ImportResult{0, 15, 4}));
    EXPECT_EQ(summary.Missions[1].CurSteps, 8);
    EXPECT_EQ(summary.Missions[1].CurPeriodM, 2);
    // Mission 1 is written under the B_ prefix; mission 0 is not active and gets no key.
    EXPECT_EQ(settingsFile.ReadInt("Mission", "B_CurSteps", -1), 8);
    EXPECT_EQ(settingsFile.ReadInt("Mission", "B_CurPeriodM", -1), 2);
    EXPECT_EQ(settingsFile.ReadInt("Mission", "A_CurSteps", -1), -1);
}

TEST_F(DeviceImport, NothingOnTheDeviceStillWritesTheTotals)
{
    AddDevice('A');
    summary.TotalSteps = 42;
    ImportContext context = Context();
    EXPECT_EQ(ImportDevicePages(sim, handle, context), (ImportResult{}));
    EXPECT_EQ(PagesRead(), (std::vector<int>{8, 96}));
    // Even with nothing read, the settings file gets the Summary totals: here the preset 42 and a
    // period of 0.
    EXPECT_EQ(TempDir::Read(work / "Stridon2.INI"), "[Summary]\nTotalSteps=42\nTotalPeriod=0\n");
    EXPECT_FALSE(std::filesystem::exists(work / "Data"));
    // Nothing was read, so there is nothing the device may forget.
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
}

TEST_F(DeviceImport, FailedMonthWriteKeepsTheDataOnTheDevice)
{
    AddDevice('A');
    SetPages({{8, {PageRecordBytes(15, 5, 27, 10, {7})}}});
    const std::string before = Memory(".pages");
    ImportContext context = Context();
    // As with FailAfter(1) below, where April is prepared and May fails, the count is of file
    // operations let through; 0 fails the first one.
    FileIo::FailAfter(0);
    const ImportResult failed = ImportDevicePages(sim, handle, context);
    // Faults are cleared at once so the checks that read files below are not affected.
    FileIo::ClearFaults();
    EXPECT_EQ(failed.Steps, 0);
    EXPECT_EQ(failed.Minutes, 0);
    EXPECT_EQ(failed.ArchiveError, "Input/output error");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"### Data Collection Error ###");
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
    EXPECT_EQ(Memory(".pages"), before);
    EXPECT_EQ(summary.TotalSteps, 0);
    EXPECT_FALSE(std::filesystem::exists(settingsFile.Path()));
    // The next collection takes it over.
    EXPECT_EQ(ImportDevicePages(sim, handle, context), (ImportResult{0, 7, 2}));
    EXPECT_EQ(Cell(2015, 5, 27, 601), 4);
}

TEST_F(DeviceImport, RecordValueSevenAndTheLastMark)
{
    AddDevice('E');
    // The second record carries the last mark, so the third, though also marked, is never read.
    SetRecords({RecordBytes(15, 5, 27, 0, 7, false), RecordBytes(15, 5, 27, 12, 7, true),
                RecordBytes(15, 5, 28, 0, 7, true)});
    ImportContext context = Context();
    // Each record's 144 values of 7 give 144*7 steps over 144*5 minutes, since every value covers
    // five minutes.
    EXPECT_EQ(ImportDeviceRecords(sim, handle, context),
              (ImportResult{0, 2 * 144 * 7, 2 * 144 * 5}));
    // 7 over five minutes splits as 1, 1, 1, 1, 3, with the remainder going to the last minute.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Cell(2015, 5, 27, i), 1);
    EXPECT_EQ(Cell(2015, 5, 27, 4), 3);
    // Minute 1439 is the last of the 720 minutes of the hour-12 record.
    EXPECT_EQ(Cell(2015, 5, 27, 1439), 3);
    EXPECT_EQ(Cell(2015, 5, 28, 4), 0); // after the last record nothing is read
    EXPECT_EQ(Commands(SimCommand::ReadRecord), 2);
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 1);
    // One pump for each record read.
    EXPECT_EQ(pumps, 2);
}

TEST_F(DeviceImport, InvalidRecordEndsTheReadingNormally)
{
    AddDevice('E');
    // The second record has month 13. It ends the reading like a last mark, and the first record
    // is still taken with 144*5 steps and minutes.
    SetRecords({RecordBytes(15, 5, 27, 0, 5, false), RecordBytes(15, 13, 27, 12, 5, false)});
    ImportContext context = Context();
    EXPECT_EQ(ImportDeviceRecords(sim, handle, context), (ImportResult{0, 144 * 5, 144 * 5}));
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DeviceImport, RecordRunsOnIntoTheNextMonthFile)
{
    AddDevice('E');
    // The record starts on April 30 at 20:00 and covers 12 hours, so 4 hours land in April and 8
    // in May. Value 5 per 5 minutes gives 1 per minute.
    SetRecords({RecordBytes(15, 4, 30, 20, 5, true)});
    ImportContext context = Context();
    ImportDeviceRecords(sim, handle, context);
    EXPECT_EQ(Cell(2015, 4, 30, 23 * 60 + 59), 1);
    EXPECT_EQ(Cell(2015, 5, 1, 0), 1);
    EXPECT_EQ(Cell(2015, 5, 1, 8 * 60 - 1), 1);
    EXPECT_EQ(Cell(2015, 5, 1, 8 * 60), 0);
    EXPECT_EQ(Cell(2015, 4, 31, 0), 0) << "no step on a day April does not have";
}

TEST_F(DeviceImport, NinetyNineRecordsWithoutALastOneChangeNothing)
{
    AddDevice('E');
    summary.TotalSteps = 1000;
    summary.Missions[0].Status = 1;
    std::vector<std::string> records;
    for (int n = 0; n < 100; ++n)
        records.push_back(RecordBytes(15, 1 + n / 62, 1 + (n / 2) % 31, (n % 2) * 12, 10, false));
    SetRecords(records);
    const std::string before = Memory(".records");
    ImportContext context = Context();
    EXPECT_EQ(ImportDeviceRecords(sim, handle, context), (ImportResult{}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"Q9E Data Capture Error");
    // The reading gives up after 99 reads without a last mark and shows the capture error. Nothing
    // is written and the device keeps everything.
    EXPECT_EQ(Commands(SimCommand::ReadRecord), 99);
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
    EXPECT_EQ(summary.TotalSteps, 1000);
    EXPECT_EQ(summary.TotalPeriod, 0);
    EXPECT_EQ(summary.Missions[0].CurSteps, 0);
    EXPECT_FALSE(std::filesystem::exists(settingsFile.Path()));
    EXPECT_FALSE(std::filesystem::exists(work / "Data"));
    EXPECT_EQ(Memory(".records"), before) << "the device keeps its data";
}

TEST_F(DeviceImport, FailedSecondMonthPutsTheFirstBack)
{
    AddDevice('E');
    // April already holds 123 at day 30, minute 0, the value that must come back after the
    // failure.
    MonthBuffer april;
    april.SetCell(30, 0, 123);
    ASSERT_TRUE(archive.WriteMonth(2015, 4, april));
    // The record spans April 30 20:00 to May 1 08:00, so both months are written.
    SetRecords({RecordBytes(15, 4, 30, 20, 5, true)});
    ImportContext context = Context();
    FileIo::FailAfter(1); // April is prepared, May fails
    const ImportResult failed = ImportDeviceRecords(sim, handle, context);
    FileIo::ClearFaults();
    EXPECT_EQ(failed.Steps, 0);
    EXPECT_FALSE(failed.ArchiveError.empty());
    EXPECT_EQ(Cell(2015, 4, 30, 0), 123);
    EXPECT_EQ(Cell(2015, 4, 30, 23 * 60), 0) << "April went back to what it held";
    // No May file is left behind.
    EXPECT_FALSE(std::filesystem::exists(archive.MonthPath(2015, 5)));
    EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
    EXPECT_EQ(messages.size(), 1u);
}

// The device was pulled as the transfer ended: it still holds what the archive has, and
// counts on before it comes back (the open hour goes on, another one follows). Only what
// it added is taken; what was kept of the transfer goes once the device confirms the end.
TEST_F(DeviceImport, DataLeftOnTheDeviceAndGrownIsTakenOnce)
{
    struct Case {
        char variant;
        int firstSteps;
        int grownSteps;
        std::vector<std::pair<int, int>> cells; // minute of 2015-05-27 -> steps after both
    };
    // For variant A the first transfer takes 100, as 50 and 50 at 600/601. Grown, it adds 40 in
    // slot 1 and 8 at hour 11, which is 48 new steps. For variant E the first record of 5 gives
    // 720. Grown, it loses its last mark and a record of 2 follows at hour 22, adding 144*2 = 288,
    // each value as 0, 0, 0, 0, 2.
    const Case cases[] = {
        {'A', 100, 48, {{600, 50}, {601, 50}, {602, 20}, {603, 20}, {660, 4}, {661, 4}}},
        {'E', 720, 288, {{600, 1}, {604, 1}, {22 * 60, 0}, {22 * 60 + 4, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("variant ") + c.variant);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        summary = {};
        AddDevice(c.variant);
        // Writes the device memory before (grown false) or after the device counted on; the first
        // record is the same in both.
        const auto hand = [&](bool grown) {
            if (c.variant == 'E') {
                std::vector<std::string> records{RecordBytes(15, 5, 27, 10, 5, !grown)};
                if (grown)
                    records.push_back(RecordBytes(15, 5, 27, 22, 2, true));
                SetRecords(records);
            } else {
                std::vector<std::string> records{PageRecordBytes(
                    15, 5, 27, 10, grown ? std::vector<int>{100, 40} : std::vector<int>{100})};
                if (grown)
                    records.push_back(PageRecordBytes(15, 5, 27, 11, {8}));
                SetPages({{8, records}});
            }
        };
        const auto import = [&] {
            ImportContext context = Context();
            return c.variant == 'E' ? ImportDeviceRecords(sim, handle, context)
                                    : ImportDevicePages(sim, handle, context);
        };
        // Counts the entries kept of an unconfirmed transfer. A missing folder sets ec and gives
        // the end iterator, so the count is 0.
        const auto keptFiles = [&] {
            std::error_code ec;
            const auto folder = work / "Stridon2.taken.d";
            return std::distance(std::filesystem::directory_iterator(folder, ec),
                                 std::filesystem::directory_iterator());
        };

        hand(false);
        // EndTransfer fails on the first import, so the device keeps its data while the archive
        // already has it.
        sim.InjectFault({SimFaultKind::CheckCondition, SimCommand::EndTransfer, 0, false});
        EXPECT_EQ(import().Steps, c.firstSteps);
        EXPECT_EQ(keptFiles(), 1) << "what the device still holds is kept";

        hand(true);
        // Only the growth is taken; what the first import already put in the archive is not
        // counted again.
        EXPECT_EQ(import().Steps, c.grownSteps);
        EXPECT_EQ(summary.TotalSteps, c.firstSteps + c.grownSteps);
        for (const auto &[minute, steps] : c.cells)
            EXPECT_EQ(Cell(2015, 5, 27, minute), steps) << minute;
        // Both imports sent EndTransfer, and only the first one failed.
        EXPECT_EQ(Commands(SimCommand::EndTransfer), 2);
        EXPECT_EQ(keptFiles(), 0) << "the device let go, nothing is kept any more";
        sim.ClearLog();
    }
}

// A month file that is there but cannot be read (here a link that leads nowhere but to
// itself) would lose its steps if the collection wrote it over: nothing is taken then,
// by either kind of collection, and the device keeps its data.
TEST_F(DeviceImport, AMonthFileThatCannotBeReadIsNotWrittenOver)
{
    for (const bool dayFile : {true, false}) {
        SCOPED_TRACE(dayFile ? "day file" : "device pages");
        std::filesystem::remove_all(work);
        // The archive folder must exist before the link is placed inside it.
        std::filesystem::create_directories(archive.Folder());
        std::filesystem::remove_all(drive);
        std::filesystem::create_directories(drive);
        summary = {};
        messages.clear();
        const auto may = archive.MonthPath(2015, 5);
        // A relative link named like its own target points to itself, so opening the May file
        // fails.
        std::filesystem::create_symlink(may.filename(), may);
        ImportResult result;
        ImportContext context = Context();
        if (dayFile) {
            OnDrive("20150527.txt", "10:00~10:00 5\n");
            result = ImportDayFiles(drive, context);
            // The day file stays on the drive.
            EXPECT_TRUE(std::filesystem::exists(drive / "20150527.txt"));
        } else {
            AddDevice('A');
            SetPages({{8, {PageRecordBytes(15, 5, 27, 10, {100})}}});
            result = ImportDevicePages(sim, handle, context);
            EXPECT_EQ(Commands(SimCommand::EndTransfer), 0);
            EXPECT_NE(Memory(".pages"), "") << "the device keeps its data";
            sim.ClearLog();
        }
        EXPECT_EQ(result.Steps, 0);
        EXPECT_FALSE(result.ArchiveError.empty());
        EXPECT_TRUE(std::filesystem::is_symlink(may)) << "the month file was written over";
        EXPECT_EQ(summary.TotalSteps, 0);
        EXPECT_EQ(messages.size(), 1u);
    }
}

// The window runs between the device's reads: a range deleted or the archive reset
// meanwhile stays so, and the totals agree with the archive afterwards.
TEST_F(DeviceImport, WhatTheUserChangesDuringTheImportStays)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "range deleted");
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        summary = {};
        AddDevice('A');
        MonthBuffer may;
        may.SetCell(1, 0, 250);
        ASSERT_TRUE(archive.WriteMonth(2015, 5, may));
        summary.TotalSteps = 250;
        SetPages(
            {{8, {PageRecordBytes(15, 5, 27, 10, {100}), PageRecordBytes(15, 5, 27, 11, {40})}}});
        ImportContext context = Context();
        int pumped = 0;
        // Replaces the fixture's pump counter so the archive can be changed at a chosen point of
        // the import.
        context.PumpMessages = [&] {
            // After May was touched by the first record, before the second.
            if (++pumped != 3)
                return;
            if (reset) {
                ASSERT_EQ(ResetArchive(archive, settingsFile, summary),
                          ArchiveTransaction::Stage::Applied);
                summary.TotalSteps = 0;
                summary.TotalPeriod = 0;
            } else {
                ASSERT_TRUE(
                    ClearArchiveRanges(archive, settingsFile, summary, {{2015, 5, 1, 0, 1439}}));
            }
        };
        const ImportResult result = ImportDevicePages(sim, handle, context);
        // Both records, 100 and 40, are taken in either case.
        EXPECT_EQ(result.Steps, 140);
        EXPECT_EQ(Cell(2015, 5, 1, 0), 0) << "the change made meanwhile came back";
        EXPECT_EQ(Cell(2015, 5, 27, 600), 50);
        EXPECT_EQ(Cell(2015, 5, 27, 660), 20);
        // After the reset the totals were zeroed, so they hold only the 140. With the range
        // deleted they hold the preset 250 plus 140.
        EXPECT_EQ(summary.TotalSteps, reset ? 140 : 390);
    }
}

} // namespace
