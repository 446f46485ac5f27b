#pragma once

#include "platform/Desktop.h"

// The desktop services of a Linux session: processes through QProcess, addresses
// through the desktop's URL handler, the language from the system locale.
class LinuxDesktop : public Desktop
{
public:
    bool StartProgram(const std::string &path) override;
    bool OpenAddress(const std::string &address) override;
    std::string LanguageName() override;
};
