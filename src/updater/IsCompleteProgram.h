#pragma once

#include <string_view>

// True when the bytes are a whole ELF executable or shared object: a valid header,
// and every program header, the section header table and every section with contents
// lying inside the bytes. A download that was cut short fails, since the section header
// table comes last. Whether the program suits this machine is left to starting it.
bool IsCompleteProgram(std::string_view bytes);
