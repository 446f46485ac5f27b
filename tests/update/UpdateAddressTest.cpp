// Where the update is looked for.
#include "update/UpdateAddress.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(UpdateAddress, DefaultIsAnHttpsPlaceholderNeverAsked)
{
    // The default address must use https and name the program's download, and it stays flagged as
    // a placeholder.
    const QString address = DefaultUpdateAddress();
    EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
    EXPECT_TRUE(address.endsWith("/Stridon_Q7.exe")) << address.toStdString();
    ASSERT_TRUE(DefaultUpdateAddressIsPlaceholder);

    TempDir dir;
    struct {
        const char *settings;
        const char *address;
    } cases[] = {
        {"", ""},
        {"[Advance]\nAutoUpgrade=1\n", ""},
        {"[Advance]\nUpdateURL=\n", ""},
        {"[Advance]\nUpdateURL= https://example.org/q7.bin \n", "https://example.org/q7.bin"},
        {"[advance]\nupdateurl=http://127.0.0.1:8000/Stridon_Q7.exe\n",
         "http://127.0.0.1:8000/Stridon_Q7.exe"},
    };
    // Each case rewrites the same settings file. Section and key match in any letter case, spaces
    // around the value are dropped, and a missing section, a missing key or an empty value all
    // give an empty address.
    for (const auto &c : cases) {
        const auto settings = dir.Write("Stridon2.INI", c.settings);
        EXPECT_EQ(ReadUpdateAddress(settings).toStdString(), c.address) << c.settings;
    }
    // At most 511 characters are read, as the key's buffer holds.
    const auto settings =
        dir.Write("Stridon2.INI", "[Advance]\nUpdateURL=https://a/" + std::string(600, 'x') + "\n");
    EXPECT_EQ(ReadUpdateAddress(settings).size(), 511);
}

} // namespace
