// Which folders lie on a drive: the factory set-up never writes to the drive that holds
// the program's working folder.
#include "device/FactoryScan.h"

#include <gtest/gtest.h>

namespace
{

TEST(DriveHoldsFolder, RootAndEverythingBelowItOnly)
{
    struct Case {
        const char *root;
        const char *folder;
        bool held;
    };
    const Case cases[] = {
        {"/media/ann/Q7", "/media/ann/Q7", true},
        {"/media/ann/Q7/", "/media/ann/Q7", true},
        {"/media/ann/Q7", "/media/ann/Q7/work/Stridon", true},
        {"/media/ann/Q7", "/media/ann/Q7/work/../other", true},
        {"/media/ann/Q7", "/media/ann/Q7b", false},
        {"/media/ann/Q7", "/media/ann", false},
        {"/media/ann/Q7", "/media/ann/Q7/../Q8", false},
        {"", "/media/ann/Q7", false},
        {"/media/ann/Q7", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DriveHoldsFolder(c.root, c.folder), c.held) << c.root << " " << c.folder;
}

} // namespace
