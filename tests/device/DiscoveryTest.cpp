// Device discovery: the drive and disk tests, the search, dropping the device and both
// device-change handlers, against a scripted transport and drive set.
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "device/DeviceChange.h"
#include "device/ForgetDevice.h"
#include "device/ScanForDevice.h"
#include "device/TestDrive.h"
#include "platform/DiskInterfaces.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{

// An inquiry answer with text from byte 8 on; holds data unless told otherwise.
std::vector<uint8_t> InquiryAnswer(const char *text, bool holdsData = true)
{
    // 36 bytes, with the text at offsets 8 to 35, cut at 28 characters. With "Vazav Q7E0000001"
    // the letter the tests expect as VariantLetter sits at offset 16, and Q7 at offsets 14 and 15.
    std::vector<uint8_t> answer(36, 0);
    std::memcpy(answer.data() + 8, text, std::min<size_t>(std::strlen(text), 28));
    if (!holdsData)
        answer[22] = 0;
    return answer;
}

// Devices by drive letter or path; every handle it hands out is tracked.
class ScriptedTransport : public ScsiTransport
{
public:
    std::map<std::string, std::vector<uint8_t>> Answers; // "E" or a path
    std::set<std::string> RefuseOpen;                    // these cannot be opened
    // Handles still open, each with the name it was opened by; tests read it to see which handle
    // survived.
    std::map<int, std::string> Open;
    // Handles are never reused, so a test can tell an old handle from the one that replaced it.
    int NextHandle = 10;
    int Unlocks = 0;
    int Closes = 0;

    int OpenVolume(char letter) override { return OpenName(std::string(1, letter)); }
    int OpenDevicePath(const std::string &path) override { return OpenName(path); }
    // Counts only handles that were open, so closing one twice counts once.
    void CloseHandle(int handle) override { Closes += Open.erase(handle) ? 1 : 0; }

protected:
    int Execute(int handle, PassThroughRequest &request) override
    {
        auto it = Open.find(handle);
        // An unknown or closed handle fails as a bad descriptor instead of answering.
        if (it == Open.end())
            return EBADF;
        const auto answer = Answers.find(it->second);
        // Only an inquiry to a name with an answer fills the buffer. Anything else succeeds with
        // the buffer untouched, so a drive letter with no answer gives no vendor match.
        if (request.Cdb[0] == InquiryOperationCode && answer != Answers.end()) {
            // copy_n, unlike memcpy, is defined for an empty answer (no source pointer).
            std::copy_n(answer->second.begin(),
                        std::min<size_t>(answer->second.size(), request.DataTransferLength),
                        request.DataBuffer);
        }
        request.ScsiStatus = 0;
        return 0;
    }
    int UnlockOnce(int) override
    {
        ++Unlocks;
        return 0;
    }
    // No waiting, so any pause in the code under test costs no time.
    void Pause(uint32_t) override {}

private:
    int OpenName(const std::string &name)
    {
        // A single letter always opens, with or without an answer, the way a volume would. A path
        // opens only if it has an answer and is not refused.
        if (RefuseOpen.count(name) || (!Answers.count(name) && name.size() > 1))
            return InvalidDeviceHandle;
        Open[NextHandle] = name;
        return NextHandle++;
    }
};

// Removable drives by letter, each with a folder; C is fixed.
class ScriptedVolumes : public Volumes
{
public:
    explicit ScriptedVolumes(const fs::path &base) : Base(base) {}
    fs::path Base;
    std::set<char> Removable;

    fs::path Add(char letter)
    {
        Removable.insert(letter);
        fs::create_directories(Base / std::string(1, letter));
        return Base / std::string(1, letter);
    }
    uint32_t LogicalDrives() override
    {
        // Bit 2 is C, always present, and each removable letter adds its bit: E and F give bits 4
        // and 5, 0x34 together with C.
        uint32_t mask = 1u << 2;
        for (char l : Removable)
            mask |= 1u << (l - 'A');
        return mask;
    }
    int DriveType(std::string_view root) override
    {
        const char letter = DriveLetterOfRoot(root);
        if (letter == 'C')
            return DriveFixed;
        // A letter that is neither C nor added, or a root with no letter, reads as having no root
        // folder.
        return letter && Removable.count(letter) ? DriveRemovable : DriveNoRootDir;
    }
    fs::path RootPath(char letter) override
    {
        return letter == 'C' || Removable.count(letter) ? Base / std::string(1, letter)
                                                        : fs::path();
    }
    // The plain letter, so it matches the keys of ScriptedTransport::Answers.
    std::string CommandPath(char letter) override { return std::string(1, letter); }
};

class ScriptedDisks : public DiskInterfaces
{
public:
    std::vector<std::string> List;
    std::vector<std::string> RefusedList;
    std::vector<std::string> Paths() override { return List; }
    std::vector<std::string> Refused() override { return RefusedList; }
};

class Discovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellHooks hooks;
        // Status lines, the device label and both notifications are recorded so the tests can
        // check what the user would see and in what order.
        hooks.StatusLine = [this](std::u16string_view t) { Texts.emplace_back(t); };
        hooks.DeviceLabel = [this](std::u16string_view t) { Label = std::u16string(t); };
        hooks.DataChanged = [this] { Messages.push_back("data"); };
        hooks.SettingsChanged = [this] { Messages.push_back("settings"); };
        ShellHooks::Install(hooks);
        link.State = &state;
        link.Record = &record;
        link.Transport = &transport;
        link.Drives = &volumes;
        link.Disks = &disks;
        link.SettingsFile = &settingsFile;
        link.Settings = &settings;
        // Records the drive that is current when a collection starts, instead of collecting.
        link.StartCollection = [this] { Runs.push_back(state.CurrentDrive); };
    }
    ProgramStateGuard guard;
    // Declared before volumes and settingsFile, which are built from its path; members are
    // initialised in declaration order.
    TempDir dir;
    SettingsValues settings;
    DeviceState state;
    DeviceSettingsRecord record;
    ScriptedTransport transport;
    ScriptedVolumes volumes{dir.Path()};
    ScriptedDisks disks;
    ProfileFile settingsFile{dir / "Stridon2.INI"};
    DeviceLink link;
    std::vector<std::u16string> Texts;
    std::u16string Label;
    std::vector<std::string> Messages; // the notifications, in order
    std::vector<char> Runs;
};

} // namespace

TEST_F(Discovery, FileTestsOfARemovableDrive)
{
    // A name of eight digits with a .txt extension, in any case, sets DisplayMode 0, and one with
    // .PSO sets 1; both are written to the settings file, and .txt wins when both are there.
    // VUDEVAZO.DAT is found but leaves DisplayMode and the file as they were. A folder named like
    // a data file, a seven-digit name or a letter name is not found.
    const struct {
        std::vector<const char *> files;
        std::vector<const char *> folders;
        int displayModeBefore;
        bool found;
        int displayMode;
        const char *written; // [Advance] DisplayMode afterwards, "" when not written
    } cases[] = {
        {{"20150527.txt"}, {}, 1, true, 0, "0"},
        {{"20150527.TXT"}, {}, 1, true, 0, "0"},
        {{"ABC.txt"}, {}, 1, false, 1, ""},
        {{}, {"12345678.txt"}, 1, false, 1, ""},
        {{"20150527.txt", "20150528.PSO"}, {}, 1, true, 0, "0"},
        {{"20150528.PSO"}, {}, 0, true, 1, "1"},
        {{"20150528.pso"}, {}, 0, true, 1, "1"},
        {{"VUDEVAZO.DAT"}, {}, 1, true, 1, ""},
        {{"VUDEVAZO.DAT"}, {}, 0, true, 0, ""},
        {{"notes.doc", "2015052.txt"}, {}, 0, false, 0, ""},
        {{}, {}, 0, false, 0, ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        const fs::path root = volumes.Add('E');
        fs::remove_all(root);
        fs::create_directories(root);
        // Removed each round so that an empty read means this round wrote nothing.
        fs::remove(dir / "Stridon2.INI");
        for (const char *file : c.files)
            dir.Write(std::string("E/") + file, "x");
        for (const char *folder : c.folders)
            fs::create_directories(root / folder);
        // Fresh state, and E has no inquiry answer, so the vendor path never matches here.
        state = DeviceState();
        state.DisplayMode = c.displayModeBefore;
        EXPECT_EQ(TestDrive(link, 'E'), c.found) << "case " << n;
        EXPECT_EQ(state.DisplayMode, c.displayMode) << "case " << n;
        EXPECT_EQ(settingsFile.ReadString("Advance", "DisplayMode", "", 10), c.written)
            << "case " << n;
        EXPECT_FALSE(state.VendorDevice);
        EXPECT_EQ(state.DeviceHandle, InvalidDeviceHandle);
        ++n;
    }
}

TEST_F(Discovery, VendorDeviceByItsInquiryAnswer)
{
    volumes.Add('F');
    transport.Answers["F"] = InquiryAnswer("Vazav Q7E0000001");
    EXPECT_TRUE(TestDrive(link, 'F'));
    EXPECT_TRUE(state.VendorDevice);
    EXPECT_EQ(state.VariantLetter, 'E');
    EXPECT_TRUE(state.DeviceHoldsData);
    EXPECT_EQ(state.DisplayMode, 1);
    EXPECT_EQ(settingsFile.ReadString("Advance", "DisplayMode", "", 10), ""); // memory only
    ASSERT_NE(state.DeviceHandle, InvalidDeviceHandle);
    EXPECT_EQ(transport.Open.at(state.DeviceHandle), "F"); // the inquiry's own handle is closed
    EXPECT_EQ(transport.Open.size(), 1u);
    EXPECT_EQ(Texts, (std::vector<std::u16string>{u" Lock Volumn F:", u" Lock F: Complete"}));
    EXPECT_EQ(state.CurrentDrive, 0); // the caller sets it

    // Testing again unlocks and closes the old handle before opening a new one.
    const int first = state.DeviceHandle;
    transport.Answers["F"] = InquiryAnswer("Vazav Q7P0000001", false);
    EXPECT_TRUE(TestDrive(link, 'F'));
    // The old handle is unlocked once and closed before the new one is opened. The new answer's
    // zeroed offset 22 turns DeviceHoldsData off.
    EXPECT_EQ(transport.Unlocks, 1);
    EXPECT_FALSE(transport.Open.count(first));
    EXPECT_EQ(state.VariantLetter, 'P');
    EXPECT_FALSE(state.DeviceHoldsData);
}

TEST_F(Discovery, OtherModelCodeFallsBackToTheFileTests)
{
    volumes.Add('E');
    dir.Write("E/20150527.txt", "8:00~8:10 500\n");
    transport.Answers["E"] = InquiryAnswer("Vazav Q8E0000001");
    EXPECT_TRUE(TestDrive(link, 'E'));
    EXPECT_FALSE(state.VendorDevice);
    EXPECT_EQ(state.DisplayMode, 0);
    EXPECT_EQ(state.DeviceHandle, InvalidDeviceHandle);
}

TEST_F(Discovery, VendorDeviceWhoseVolumeCannotBeOpenedIsNotTheDevice)
{
    volumes.Add('E');
    dir.Write("E/20150527.txt", "8:00~8:10 500\n"); // not even tried
    // The inquiry opens the volume once; the second open, for DeviceHandle, fails.
    class RefuseSecond : public ScriptedTransport
    {
    public:
        int Calls = 0;
        int OpenVolume(char letter) override
        {
            // The first open serves the inquiry. Failing the second leaves a match that cannot be
            // held, which counts as no device, and the date file does not make up for it.
            return ++Calls == 2 ? InvalidDeviceHandle : ScriptedTransport::OpenVolume(letter);
        }
    } refusing;
    refusing.Answers["E"] = InquiryAnswer("Vazav Q7E0000001");
    link.Transport = &refusing;
    state.DisplayMode = 0;
    EXPECT_FALSE(TestDrive(link, 'E'));
    EXPECT_FALSE(state.VendorDevice);
    EXPECT_EQ(state.VariantLetter, 'E'); // keeps its new value
    EXPECT_EQ(state.DeviceHandle, InvalidDeviceHandle);
    EXPECT_TRUE(Texts.empty());
}

TEST_F(Discovery, FixedDriveIsNeverTested)
{
    dir.Write("C/20150527.txt", "x");
    transport.Answers["C"] = InquiryAnswer("Vazav Q7E0000001");
    state.VariantLetter = 'X';
    EXPECT_FALSE(TestDrive(link, 'C'));
    // C leaves no handle open, yet VariantLetter is still cleared.
    EXPECT_EQ(state.VariantLetter, 0);
    EXPECT_TRUE(transport.Open.empty());
}

TEST_F(Discovery, ScanTakesTheLowestLetterAndStartsTheRun)
{
    volumes.Add('G');
    dir.Write("G/20150527.txt", "x");
    volumes.Add('E');
    dir.Write("E/VUDEVAZO.DAT", "x");
    // E is taken over G though G was added first, so the search goes by letter, not by order of
    // arrival.
    volumes.Add('D'); // an ordinary stick
    ScanForDevice(link);
    EXPECT_EQ(state.CurrentDrive, 'E');
    EXPECT_EQ(Runs, std::vector<char>{'E'});
}

TEST_F(Discovery, ScanWithoutDeviceShowsNotFound)
{
    volumes.Add('D');
    state.CurrentDrive = 'E';
    state.VendorDevice = true;
    state.DeviceHoldsData = true;
    ScanForDevice(link);
    EXPECT_EQ(state.CurrentDrive, 0);
    EXPECT_FALSE(state.VendorDevice);
    EXPECT_FALSE(state.DeviceHoldsData);
    EXPECT_EQ(Label, GetMessageText(0, Msg::NoDevice));
    EXPECT_TRUE(Runs.empty());
    // Finding nothing clears the device flags, shows the no-device label and starts no run, with
    // no status line.
    EXPECT_TRUE(Texts.empty());
}

TEST_F(Discovery, DeviceWithoutDriveLetterThroughItsDiskPath)
{
    disks.List = {"/dev/sdc", "/dev/sdd"};
    transport.Answers["/dev/sdc"] = InquiryAnswer("SanDisk Cruzer");
    transport.Answers["/dev/sdd"] = InquiryAnswer("Vazav Q7P0000001");
    ScanForDevice(link);
    // '*' marks a device reached through a disk path rather than a letter. The first path answers,
    // but not as the vendor device, so the second path is taken.
    EXPECT_EQ(state.CurrentDrive, '*');
    EXPECT_TRUE(state.VendorDevice);
    EXPECT_EQ(state.VariantLetter, 'P');
    ASSERT_NE(state.DeviceHandle, InvalidDeviceHandle);
    EXPECT_EQ(transport.Open.at(state.DeviceHandle), "/dev/sdd");
    EXPECT_EQ(Runs, std::vector<char>{'*'});
}

TEST_F(Discovery, DiskPathThatCannotBeOpenedAfterAMatch)
{
    class RefuseSecond : public ScriptedTransport
    {
    public:
        int Calls = 0;
        int OpenDevicePath(const std::string &path) override
        {
            return ++Calls == 2 ? InvalidDeviceHandle : ScriptedTransport::OpenDevicePath(path);
        }
    } refusing;
    refusing.Answers["/dev/sdd"] = InquiryAnswer("Vazav Q7P0000001");
    link.Transport = &refusing;
    EXPECT_FALSE(TestDiskInterface(link, "/dev/sdd"));
    EXPECT_FALSE(state.VendorDevice);
    // Unlike TestDrive, a failed second open here leaves VariantLetter at zero.
    EXPECT_EQ(state.VariantLetter, 0);
    EXPECT_FALSE(TestDiskInterface(link, "E:\\")); // a drive root is no disk path
}

TEST_F(Discovery, RefusedAccessIsShownWhenNothingIsFoundInTheUsersLanguage)
{
    disks.RefusedList = {"/dev/sdd"};
    struct Case {
        int language;
        std::u16string text;
    };
    for (const Case &c :
         {Case{0,
               u" Access to the Q7 at /dev/sdd was refused: install "
               u"resources/70-stridon2-q7.rules (scripts/run does it), then plug the Q7 in again"},
          Case{3, u" Zugriff auf den Q7 unter /dev/sdd verweigert: Installieren Sie "
                  u"resources/70-stridon2-q7.rules (scripts/run erledigt das) und stecken Sie "
                  u"den Q7 erneut ein"}}) {
        SCOPED_TRACE(c.language);
        // Language 0 gives the English text and 3 the German one; the refused path appears in the
        // single status line either way.
        settings.Language = c.language;
        Texts.clear();
        ScanForDevice(link);
        ASSERT_EQ(Texts.size(), 1u);
        EXPECT_EQ(Texts[0], c.text);
    }
}

TEST_F(Discovery, ForgetDeviceDropsEverything)
{
    volumes.Add('E');
    transport.Answers["E"] = InquiryAnswer("Vazav Q7E0000001");
    ASSERT_TRUE(TestDrive(link, 'E'));
    state.CurrentDrive = 'E';
    state.CollectingDrive = 'E';
    record.Sped = 7;
    ForgetDevice(link);
    EXPECT_EQ(state.CurrentDrive, 0);
    EXPECT_FALSE(state.VendorDevice);
    EXPECT_EQ(state.VariantLetter, 0);
    EXPECT_FALSE(state.DeviceHoldsData);
    // DeviceSeen stays set after the device is dropped, and the handle is closed without an
    // unlock.
    EXPECT_TRUE(state.DeviceSeen);
    EXPECT_EQ(state.CollectingDrive, 0);
    EXPECT_EQ(state.DeviceHandle, InvalidDeviceHandle);
    EXPECT_TRUE(transport.Open.empty());
    EXPECT_EQ(transport.Unlocks, 0); // a plain close
    // Sped was set to 7 above, so matching a record reset by ResetForForgetDevice shows that the
    // record was reset too.
    DeviceSettingsRecord defaults;
    ResetForForgetDevice(defaults);
    EXPECT_EQ(record.Sped, defaults.Sped);
}

TEST_F(Discovery, ArrivalTestsEachNewLetterAndCollects)
{
    volumes.Add('E');
    volumes.Add('F');
    dir.Write("F/20150527.PSO", "x");
    // Bits 1, 4 and 5 name B, E and F. B is no removable drive, so only E and F get a status line.
    OnDeviceChange(link, {HotplugEvent::Arrival, (1u << 1) | (1u << 4) | (1u << 5)});
    // The arrival handler finds F, then the general handler searches and finds it again.
    EXPECT_EQ(Runs, (std::vector<char>{'F', 'F'}));
    EXPECT_EQ(Texts, (std::vector<std::u16string>{u" New coming Disk-E:", u" New coming Disk-F:"}));
    EXPECT_EQ(Messages, (std::vector<std::string>{"data", "settings"}));
}

TEST_F(Discovery, FileDeviceArrivingBesideAVendorDeviceIsTakenForAFileDevice)
{
    volumes.Add('E');
    transport.Answers["E"] = InquiryAnswer("Vazav Q7A0000001");
    ScanForDevice(link);
    ASSERT_TRUE(state.VendorDevice);
    std::vector<bool> vendorAtRun;
    // Records whether the vendor flag was still set when F's collection started.
    link.StartCollection = [&] { vendorAtRun.push_back(state.VendorDevice); };
    volumes.Add('F');
    dir.Write("F/20150527.txt", "x");
    HandleDeviceArrivalRemoval(link, {HotplugEvent::Arrival, 1u << 5});
    EXPECT_EQ(state.CurrentDrive, 'F');
    // The flag left over from E is cleared before F's run begins.
    EXPECT_EQ(vendorAtRun, std::vector<bool>{false});
    EXPECT_FALSE(state.DeviceHoldsData);
}

TEST_F(Discovery, RemovalOfTheDeviceDropsIt)
{
    volumes.Add('E');
    transport.Answers["E"] = InquiryAnswer("Vazav Q7E0000001");
    ScanForDevice(link);
    ASSERT_EQ(state.CurrentDrive, 'E');
    // E leaves the drive set before the removal is reported, as it would after an unplug.
    volumes.Removable.erase('E');
    Texts.clear();
    OnDeviceChange(link, {HotplugEvent::RemoveComplete, 1u << 4});
    EXPECT_EQ(Texts, (std::vector<std::u16string>{u" Remove Disk-E:", u" Remove Disk-E: done"}));
    EXPECT_EQ(state.CurrentDrive, 0);
    EXPECT_TRUE(state.DeviceSeen);
    EXPECT_TRUE(transport.Open.empty());
    EXPECT_EQ(Label, GetMessageText(0, Msg::NoDevice));
    // Only the data notification follows removal of the device in use, while the arrival and
    // rescan cases also send settings.
    EXPECT_EQ(Messages, std::vector<std::string>{"data"});
}

TEST_F(Discovery, RemovalOfAnotherDriveOnlyRefreshesAndRescans)
{
    volumes.Add('E');
    dir.Write("E/VUDEVAZO.DAT", "x");
    ScanForDevice(link);
    Runs.clear();
    // Bit 6 is G, which is not the device in use.
    OnDeviceChange(link, {HotplugEvent::RemoveComplete, 1u << 6});
    EXPECT_TRUE(Texts.empty());
    EXPECT_EQ(state.CurrentDrive, 'E');
    EXPECT_EQ(Runs, std::vector<char>{'E'}); // the general handler's search
    EXPECT_EQ(Messages, (std::vector<std::string>{"data", "settings"}));
}

TEST_F(Discovery, GeneralHandlerDropsAVanishedLetter)
{
    volumes.Add('E');
    dir.Write("E/VUDEVAZO.DAT", "x");
    ScanForDevice(link);
    volumes.Removable.erase('E');
    // Cleared beforehand so the check below shows that dropping the device sets ManualFineTune
    // back to 1.
    state.ManualFineTune = 0;
    Runs.clear();
    OnDeviceChange(link, {HotplugEvent::Other, 0}); // no volume involved
    EXPECT_EQ(state.CurrentDrive, 0);
    EXPECT_EQ(state.ManualFineTune, 1);
    EXPECT_TRUE(state.DeviceSeen);
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ(Messages, std::vector<std::string>{"data"});
    EXPECT_EQ(Label, GetMessageText(0, Msg::NoDevice));
}

TEST_F(Discovery, GeneralHandlerDropsAndFindsADeviceWithoutLetterAgain)
{
    disks.List = {"/dev/sdd"};
    transport.Answers["/dev/sdd"] = InquiryAnswer("Vazav Q7P0000001");
    ScanForDevice(link);
    const int first = state.DeviceHandle;
    OnDeviceChange(link, {HotplugEvent::Other, 0});
    // The disk-path device is closed without an unlock, unlike a letter tested again in place, and
    // is then found and collected again.
    EXPECT_FALSE(transport.Open.count(first));
    EXPECT_EQ(transport.Unlocks, 0);
    EXPECT_EQ(state.CurrentDrive, '*');
    EXPECT_EQ(Runs, (std::vector<char>{'*', '*'}));
    EXPECT_EQ(Messages, (std::vector<std::string>{"data", "settings"}));
}

TEST_F(Discovery, FactoryModeLeavesNotificationsAlone)
{
    volumes.Add('E');
    dir.Write("E/VUDEVAZO.DAT", "x");
    // With FactoryModeActive set, neither arrival nor removal gives status lines, notifications,
    // runs or a current drive.
    state.FactoryModeActive = true;
    OnDeviceChange(link, {HotplugEvent::Arrival, 1u << 4});
    OnDeviceChange(link, {HotplugEvent::RemoveComplete, 1u << 4});
    EXPECT_TRUE(Texts.empty());
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ(state.CurrentDrive, 0);
}

TEST_F(Discovery, SearchDuringARunLeavesTheRunsHandleAndWaits)
{
    disks.List = {"/dev/sdd"};
    transport.Answers["/dev/sdd"] = InquiryAnswer("Vazav Q7P0000001");
    ScanForDevice(link);
    const int running = state.DeviceHandle;
    state.CollectionActive = true;
    state.CollectingDrive = '*';
    state.CollectingHandle = running;
    volumes.Add('F');
    dir.Write("F/VUDEVAZO.DAT", "x");
    OnDeviceChange(link, {HotplugEvent::Arrival, 1u << 5});
    // The run's handle is neither unlocked, closed nor replaced; F waits.
    EXPECT_TRUE(transport.Open.count(running));
    EXPECT_EQ(transport.Unlocks, 0);
    EXPECT_EQ(Runs, std::vector<char>{'*'});
    // F's bit is queued in PendingArrivals, and a search is flagged instead of being run now.
    EXPECT_EQ(state.PendingArrivals, 1u << 5);
    EXPECT_TRUE(state.RescanPending);

    // Once the run has ended, F is tested and collected, then the search runs.
    state.CollectionActive = false;
    // With the run over, the queued arrival is tested and collected first. The flagged search then
    // finds F ahead of the disk path and collects it again.
    RunPendingDeviceWork(link);
    EXPECT_EQ(Runs, (std::vector<char>{'*', 'F', 'F'}));
    EXPECT_EQ(state.PendingArrivals, 0u);
    EXPECT_FALSE(state.RescanPending);
}

TEST_F(Discovery, SearchPassesOverDevicesCollectedSinceTheyWerePluggedIn)
{
    volumes.Add('E');
    transport.Answers["E"] = InquiryAnswer("Vazav Q7A0000001");
    volumes.Add('F');
    dir.Write("F/20150527.txt", "x");
    disks.List = {"/dev/sdd"};
    transport.Answers["/dev/sdd"] = InquiryAnswer("Vazav Q7P0000001");

    // Bit 4 marks E as collected since it was plugged in, so the search passes over it to F.
    state.CollectedDrives = 1u << 4; // E
    ScanForDevice(link);
    EXPECT_EQ(state.CurrentDrive, 'F');
    EXPECT_FALSE(state.VendorDevice); // nothing of E is left behind
    EXPECT_EQ(state.VariantLetter, 0);
    EXPECT_TRUE(transport.Open.empty());

    state.CollectedDrives |= 1u << 5; // F too
    ScanForDevice(link);
    EXPECT_EQ(state.CurrentDrive, '*');
    // With E and F both collected, the search moves on to the disk path.
    EXPECT_EQ(state.DiskPath, "/dev/sdd");

    // Only devices already collected: the first of them is the device in use again.
    state.CollectedDisks = {"/dev/sdd"};
    ScanForDevice(link);
    // Everything is collected, so the first device in search order is taken again, with its vendor
    // state and a single handle.
    EXPECT_EQ(state.CurrentDrive, 'E');
    EXPECT_TRUE(state.VendorDevice);
    EXPECT_EQ(state.VariantLetter, 'A');
    ASSERT_EQ(transport.Open.size(), 1u);
    EXPECT_EQ(transport.Open.begin()->second, "E");
    EXPECT_EQ(Runs, (std::vector<char>{'F', '*', 'E'}));

    state.CollectedDrives = 1u << 4;
    state.CollectedDisks.clear();
    volumes.Removable.erase('F');
    // E is collected, F is unplugged and the disk path is no longer marked, so the disk path is
    // chosen.
    ScanForDevice(link);
    EXPECT_EQ(state.CurrentDrive, '*');
}

TEST_F(Discovery, UnpluggedOrPluggedInAgainIsNoLongerCollected)
{
    volumes.Add('F');
    volumes.Add('H');
    disks.List = {"/dev/sde"};
    // E, F, G and H are marked collected, but only F and H are present; of the disks, only
    // /dev/sde is.
    state.CollectedDrives = (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7);
    state.CollectedDisks = {"/dev/sdd", "/dev/sde"};

    // E's removal is reported; G went without a word, as did /dev/sdd.
    OnDeviceChange(link, {HotplugEvent::RemoveComplete, 1u << 4});
    // A reported removal also clears G and /dev/sdd, which went without a report, while F and H,
    // still present, stay marked.
    EXPECT_EQ(state.CollectedDrives, (1u << 5) | (1u << 7));
    EXPECT_EQ(state.CollectedDisks, std::vector<std::string>{"/dev/sde"});

    // H comes anew.
    OnDeviceChange(link, {HotplugEvent::Arrival, 1u << 7});
    // An arrival clears the arriving letter's mark, so H counts as new.
    EXPECT_EQ(state.CollectedDrives, 1u << 5);
}
