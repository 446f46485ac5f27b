// The simulator's drives, disks and plug notifications on a temporary folder.
#include "platform/PlatformLayer.h"
#include "platform/sim/SimHotplug.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

// Gives the drive-mask bit of an uppercase letter, counting from A as bit 0: Bit('C') is 1u << 2,
// or 4, and Bit('E') is 16. A lowercase letter would shift past bit 31, so callers pass capitals
// only.
uint32_t Bit(char letter)
{
    return 1u << (letter - 'A');
}

// Keeps every event its handler receives, in the order they arrive. The handler captures this
// pointer, so the Recorder must outlive any watcher started with it.
struct Recorder {
    std::vector<HotplugEvent> Events;
    Hotplug::Handler Handler()
    {
        return [this](const HotplugEvent &event) { Events.push_back(event); };
    }
};

// A watcher fed by hand, as a platform's own watcher feeds it.
class HandFedHotplug : public Hotplug
{
public:
    // Watching begins with drive C and the single node /dev/sg1, the state that each later Look is
    // compared with.
    void Start(Handler handler) override
    {
        BeginWatching(std::move(handler), Bit('C'), {"/dev/sg1"});
    }
    // Does nothing, because in this watcher changes arrive only through Look.
    void CheckNow() override {}
    // Reports drive C as unchanged, together with the given node paths and whether a node itself
    // changed.
    void Look(std::vector<std::string> paths, bool nodesChanged)
    {
        ReportChanges(Bit('C'), std::move(paths), nodesChanged);
    }
};

} // namespace

TEST(Hotplug, ADeviceNodeChangeIsWorthALookEvenWhenTheDisksAreTheSame)
{
    HandFedHotplug watcher;
    Recorder recorder;
    watcher.Start(recorder.Handler());
    watcher.Look({"/dev/sg1"}, false); // the slow poll: nothing changed
    EXPECT_TRUE(recorder.Events.empty());
    watcher.Look({"/dev/sg1"}, true); // udev: the node's access rights were set
    ASSERT_EQ(recorder.Events.size(), 1u);
    EXPECT_EQ(recorder.Events[0].Event, HotplugEvent::Other);
    watcher.Look({"/dev/sg1", "/dev/sg2"}, false);
    EXPECT_EQ(recorder.Events.size(), 2u);
}

// Each case gives the old mask, the new mask, the other flag and the events expected in order.
// With E and F before and F and G after, E's removal comes before G's arrival. Drives removed
// together share one event, as D and E do. In these cases the other flag gives an Other event only
// when no drive came or went.
TEST(DriveChangeEvents, RemovalsFirstThenArrivalsElseOther)
{
    const struct {
        uint32_t oldMask, newMask;
        bool other;
        std::vector<std::pair<HotplugEvent::Kind, uint32_t>> expected;
    } cases[] = {
        {Bit('C'), Bit('C'), false, {}},
        {Bit('C'), Bit('C'), true, {{HotplugEvent::Other, 0}}},
        {Bit('C'), Bit('C') | Bit('E'), true, {{HotplugEvent::Arrival, Bit('E')}}},
        {Bit('E') | Bit('F'),
         Bit('F') | Bit('G'),
         false,
         {{HotplugEvent::RemoveComplete, Bit('E')}, {HotplugEvent::Arrival, Bit('G')}}},
        {Bit('D') | Bit('E'), 0, false, {{HotplugEvent::RemoveComplete, Bit('D') | Bit('E')}}},
    };
    for (const auto &c : cases) {
        const auto events = DriveChangeEvents(c.oldMask, c.newMask, c.other);
        ASSERT_EQ(events.size(), c.expected.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].Event, c.expected[i].first);
            EXPECT_EQ(events[i].UnitMask, c.expected[i].second);
        }
    }
}

// B and EX are ignored, and lowercase g counts as G. C is present without any folder, as the fixed
// root, so the mask is C|E|G. A drive's command file is the device file whose drive= line names
// it. bare.ini has no drive line and is the only disk interface listed.
TEST(SimVolumes, DriveFoldersAreRemovableDrives)
{
    TempDir dir;
    fs::create_directories(dir / "drives/E");
    fs::create_directories(dir / "drives/g"); // letters match without regard to case
    fs::create_directories(dir / "drives/B"); // not a letter the program hands out
    fs::create_directories(dir / "drives/EX");
    dir.Write("devices/watch.ini", "drive=e\nvariant=P\n");
    dir.Write("devices/bare.ini", "variant=E\n");
    SimVolumes volumes(dir.Path());
    EXPECT_EQ(volumes.LogicalDrives(), Bit('C') | Bit('E') | Bit('G'));
    EXPECT_EQ(volumes.DriveType("E:\\"), DriveRemovable);
    EXPECT_EQ(volumes.DriveType("g:/"), DriveRemovable);
    EXPECT_EQ(volumes.DriveType("C:\\"), DriveFixed);
    EXPECT_EQ(volumes.DriveType("F:\\"), DriveNoRootDir);
    EXPECT_EQ(volumes.DriveType((dir / "devices/bare.ini").string()), DriveNoRootDir);
    EXPECT_EQ(volumes.RootPath('E'), dir / "drives/E");
    EXPECT_EQ(volumes.RootPath('G'), dir / "drives/g");
    EXPECT_EQ(volumes.CommandPath('E'), (dir / "devices/watch.ini").string());
    EXPECT_EQ(volumes.CommandPath('G'), "");

    SimDiskInterfaces disks(dir.Path());
    EXPECT_EQ(disks.Paths(), std::vector<std::string>{(dir / "devices/bare.ini").string()});
}

// Each CheckNow compares against the last state. The new F folder gives an Arrival, the new device
// file gives an Other, and the unchanged repeat gives nothing. Removing both at once gives only
// F's RemoveComplete, because the drive change takes the place of the Other.
TEST(SimHotplug, PlugAndUnplugBecomeNotifications)
{
    TempDir dir;
    auto layer = PlatformLayer::Simulator(dir.Path());
    EXPECT_EQ(&Volumes::Current(), &layer->Drives());
    Recorder recorder;
    layer->Changes().Start(recorder.Handler());

    fs::create_directories(dir / "drives/F");
    layer->Changes().CheckNow();
    dir.Write("devices/bare.ini", "variant=E\nholds_data=1\n");
    layer->Changes().CheckNow();
    layer->Changes().CheckNow(); // nothing changed: nothing delivered
    fs::remove_all(dir / "drives/F");
    fs::remove(dir / "devices/bare.ini");
    layer->Changes().CheckNow();

    ASSERT_EQ(recorder.Events.size(), 3u);
    EXPECT_EQ(recorder.Events[0].Event, HotplugEvent::Arrival);
    EXPECT_EQ(recorder.Events[0].UnitMask, Bit('F'));
    EXPECT_EQ(recorder.Events[1].Event, HotplugEvent::Other);
    EXPECT_EQ(recorder.Events[2].Event, HotplugEvent::RemoveComplete);
    EXPECT_EQ(recorder.Events[2].UnitMask, Bit('F'));
}

// No CheckNow is called, so the simulator's folder watch must notice drives/H by itself. The loop
// pumps Qt events in 50 ms slices for up to 10 seconds.
TEST(SimHotplug, FolderWatchDeliversWithoutBeingAsked)
{
    TempDir dir;
    auto layer = PlatformLayer::Simulator(dir.Path());
    Recorder recorder;
    layer->Changes().Start(recorder.Handler());
    fs::create_directories(dir / "drives/H");
    QElapsedTimer waited;
    waited.start();
    while (recorder.Events.empty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(recorder.Events.size(), 1u);
    EXPECT_EQ(recorder.Events[0].Event, HotplugEvent::Arrival);
    EXPECT_EQ(recorder.Events[0].UnitMask, Bit('H'));
}

// The variable's folder gets drives and devices folders made inside it. After the layer is reset,
// Volumes::Current reports no drives. Without the variable, the real layer reports C for the
// machine's root.
TEST(PlatformLayer, EnvironmentPicksTheSimulator)
{
    TempDir dir;
    qputenv("STRIDON_SIMULATOR", QByteArray::fromStdString((dir / "sim").string()));
    auto layer = PlatformLayer::FromEnvironment();
    qunsetenv("STRIDON_SIMULATOR");
    EXPECT_TRUE(layer->Simulated());
    EXPECT_TRUE(fs::is_directory(dir / "sim/drives"));
    EXPECT_TRUE(fs::is_directory(dir / "sim/devices"));
    layer.reset();
    EXPECT_EQ(Volumes::Current().LogicalDrives(), 0u); // uninstalled with it

    auto real = PlatformLayer::FromEnvironment();
    EXPECT_FALSE(real->Simulated());
    EXPECT_NE(real->Drives().LogicalDrives() & Bit('C'), 0u); // this machine has a root
}
