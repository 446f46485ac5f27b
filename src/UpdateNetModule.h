#pragma once

#include <string_view>

// Lets the online update make its transfers with the network module the program carries
// (`image`, the bytes of the library): loaded from memory when an update first asks
// for a transfer, never at start. When it cannot be loaded, the reason goes to the
// update's log and every transfer fails as an unreachable server would.
void InstallUpdateNetModule(std::string_view image);
