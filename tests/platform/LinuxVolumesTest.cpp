// The Linux drive letters and disk list, on mount tables and a sysfs tree captured from
// a machine with a system disk, a data disk, a USB stick and two Q7s (one mounted as a
// whole-disk volume, one without a mounted volume).
#include "platform/linux/LinuxVolumes.h"
#include "platform/linux/LinuxDiskInterfaces.h"

#include <gtest/gtest.h>

namespace
{

const std::filesystem::path Samples = std::filesystem::path(STRIDON_TEST_DATA) / "linux";

LinuxSources SampleSources(const char *mountInfo)
{
    LinuxSources sources;
    sources.MountInfo = Samples / mountInfo;
    sources.SysRoot = Samples / "sysfs";
    sources.DevRoot = "/dev";
    return sources;
}

uint32_t Bit(char letter)
{
    return 1u << (letter - 'A');
}

} // namespace

TEST(MountInfo, ParsesFieldsAndUndoesEscapes)
{
    const auto entries = ParseMountInfo(ReadSystemFile(Samples / "mountinfo-two-sticks.txt"));
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0].MountPoint, "/");
    EXPECT_EQ(entries[0].Major, 259u);
    EXPECT_EQ(entries[0].Minor, 2u);
    EXPECT_EQ(entries[0].FsType, "ext4");
    EXPECT_EQ(entries[0].Source, "/dev/nvme0n1p2");
    EXPECT_EQ(entries[8].MountPoint, "/media/anna/USB STICK");
    EXPECT_EQ(entries[10].Root, "/photos");
}

TEST(MountInfo, SkipsMalformedLines)
{
    const auto entries = ParseMountInfo(ReadSystemFile(Samples / "mountinfo-garbage.txt"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].MountPoint, "/");
    EXPECT_EQ(entries[1].MountPoint, "/media/q 7"); // optional field before the dash
    EXPECT_EQ(entries[1].Major, 8u);
}

TEST(MountInfo, EscapesOnlyWhenThreeOctalDigits)
{
    EXPECT_EQ(UnescapeMountPath("a\\040b\\011c\\134d"), "a b\tc\\d");
    EXPECT_EQ(UnescapeMountPath("x\\09y"), "x\\09y");
    EXPECT_EQ(UnescapeMountPath("end\\04"), "end\\04");
    EXPECT_EQ(UnescapeMountPath("\\000"), "\\000");
}

TEST(SysfsDisks, ReadsDisksPartitionsVendorAndBus)
{
    const auto disks = ReadBlockDisks(Samples / "sysfs");
    ASSERT_EQ(disks.size(), 6u);
    const BlockDisk *sdb = nullptr, *sdc = nullptr, *sda = nullptr, *nvme = nullptr;
    for (const auto &disk : disks) {
        if (disk.Name == "sdb")
            sdb = &disk;
        if (disk.Name == "sdc")
            sdc = &disk;
        if (disk.Name == "sda")
            sda = &disk;
        if (disk.Name == "nvme0n1")
            nvme = &disk;
    }
    ASSERT_TRUE(sdb && sdc && sda && nvme);
    EXPECT_EQ(sdb->Vendor, "Vazav Q7");
    EXPECT_EQ(sdb->Generic, "sg1");
    EXPECT_EQ(sdb->CommandNode(), "sg1");
    EXPECT_TRUE(sdb->Scsi);
    EXPECT_TRUE(sdb->Removable);
    EXPECT_TRUE(sdb->Partitions.empty());
    // Says it is fixed, but sits on a USB bus.
    EXPECT_TRUE(sdc->Removable);
    EXPECT_EQ(sdc->Vendor, "SanDisk");
    ASSERT_EQ(sdc->Partitions.size(), 1u);
    EXPECT_TRUE(sdc->Holds(8, 33));
    EXPECT_FALSE(sda->Removable);
    EXPECT_EQ(sda->Vendor, "ATA");
    // Without a SCSI generic node, commands go to the disk itself.
    EXPECT_EQ(sda->Generic, "");
    EXPECT_EQ(sda->CommandNode(), "sda");
    EXPECT_FALSE(nvme->Scsi);
    EXPECT_EQ(nvme->Partitions.size(), 2u);
}

TEST(LinuxVolumes, LettersForRemovableVolumesAndCForRoot)
{
    LinuxVolumes volumes(SampleSources("mountinfo-two-sticks.txt"));
    EXPECT_EQ(volumes.LogicalDrives(), Bit('C') | Bit('D') | Bit('E'));
    EXPECT_EQ(volumes.RootPath('C'), "/");
    EXPECT_EQ(volumes.RootPath('D'), "/media/anna/USB STICK"); // not the bind mount
    EXPECT_EQ(volumes.RootPath('e'), "/media/anna/Q7");
    // Commands go to the SCSI generic node of the disk below the volume.
    EXPECT_EQ(volumes.CommandPath('D'), "/dev/sg2");
    EXPECT_EQ(volumes.CommandPath('E'), "/dev/sg1");
    EXPECT_EQ(volumes.RootPath('F'), "");
    EXPECT_EQ(volumes.CommandPath('F'), "");
}

TEST(LinuxVolumes, DriveTypes)
{
    LinuxVolumes volumes(SampleSources("mountinfo-two-sticks.txt"));
    volumes.Refresh();
    const struct {
        const char *root;
        int type;
    } cases[] = {
        {"C:\\", DriveFixed},      {"D:\\", DriveRemovable}, {"e:/", DriveRemovable},
        {"E:", DriveRemovable},    {"F:\\", DriveNoRootDir}, {"/dev/sdd", DriveNoRootDir},
        {"E:\\x", DriveNoRootDir}, {"", DriveNoRootDir},
    };
    for (const auto &c : cases)
        EXPECT_EQ(volumes.DriveType(c.root), c.type) << c.root;
}

TEST(LinuxVolumes, LettersStayWhileMountedAndAreFreedOnRemoval)
{
    LinuxVolumes volumes(SampleSources("mountinfo-two-sticks.txt"));
    volumes.Refresh();
    // The stick on D goes: the Q7 keeps E, D is free.
    volumes.Apply(ParseMountInfo(ReadSystemFile(Samples / "mountinfo-stick-removed.txt")),
                  ReadBlockDisks(Samples / "sysfs"));
    EXPECT_EQ(volumes.Mask(), Bit('C') | Bit('E'));
    EXPECT_EQ(volumes.RootPath('E'), "/media/anna/Q7");
    // It comes back elsewhere: the lowest free letter again, E untouched.
    volumes.Apply(ParseMountInfo(ReadSystemFile(Samples / "mountinfo-stick-back.txt")),
                  ReadBlockDisks(Samples / "sysfs"));
    EXPECT_EQ(volumes.Mask(), Bit('C') | Bit('D') | Bit('E'));
    EXPECT_EQ(volumes.RootPath('D'), "/media/anna/BACKUP");
    EXPECT_EQ(volumes.RootPath('E'), "/media/anna/Q7");
}

TEST(LinuxVolumes, EarlierLetterFreedIsReusedWithoutMovingOthers)
{
    const auto disks = ReadBlockDisks(Samples / "sysfs");
    auto all = ParseMountInfo(ReadSystemFile(Samples / "mountinfo-two-sticks.txt"));
    LinuxVolumes volumes;
    volumes.Apply(all, disks);
    // Only the Q7 mounted: it keeps E although D is free.
    std::vector<MountEntry> onlyQ7;
    for (const auto &m : all) {
        if (!(m.Major == 8 && m.Minor == 33))
            onlyQ7.push_back(m);
    }
    volumes.Apply(onlyQ7, disks);
    EXPECT_EQ(volumes.RootPath('E'), "/media/anna/Q7");
    EXPECT_EQ(volumes.RootPath('D'), "");
}

TEST(LinuxVolumes, MissingMountTableGivesNoDrives)
{
    LinuxSources sources;
    sources.MountInfo = Samples / "no-such-file";
    sources.SysRoot = Samples / "no-such-folder";
    LinuxVolumes volumes(sources);
    EXPECT_EQ(volumes.LogicalDrives(), 0u);
}

TEST(LinuxDiskInterfaces, OnlyUnmountedDisksOfTheMaker)
{
    LinuxDiskInterfaces disks(SampleSources("mountinfo-two-sticks.txt"));
    // sdb is mounted (it has a letter), sdc and sda are someone else's.
    EXPECT_EQ(disks.Paths(), std::vector<std::string>{"/dev/sg3"});

    auto mounts = ParseMountInfo(ReadSystemFile(Samples / "mountinfo-two-sticks.txt"));
    std::vector<MountEntry> withoutQ7;
    for (const auto &m : mounts) {
        if (!(m.Major == 8 && m.Minor == 16))
            withoutQ7.push_back(m);
    }
    EXPECT_EQ(LinuxDiskInterfaces::Select(withoutQ7, ReadBlockDisks(Samples / "sysfs"), "/dev"),
              (std::vector<std::string>{"/dev/sg1", "/dev/sg3"}));
}
