/*
 * Checks that MemoryLibrary::Load returns null and fills the reason text for an empty buffer,
 * plain text and a header cut off after seven bytes. An empty reasonPart matches any nonempty
 * reason.
 */
#include "platform/MemoryLibrary.h"

#include <gtest/gtest.h>

#include <string>

TEST(MemoryLibrary, BytesThatAreNoLibraryAreRefusedWithTheReason)
{
    struct Case {
        std::string bytes;
        const char *reasonPart;
    };
    for (const Case &c : {Case{"", "carries no"}, Case{"not a library at all", ""},
                          Case{std::string("\x7f"
                                           "ELF\x02\x01\x01",
                                           7),
                               ""}}) {
        std::string why;
        EXPECT_EQ(MemoryLibrary::Load(c.bytes, "test-module", why), nullptr) << c.bytes;
        EXPECT_FALSE(why.empty()) << c.bytes;
        EXPECT_NE(why.find(c.reasonPart), std::string::npos) << why;
    }
}
