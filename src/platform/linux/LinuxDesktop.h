#pragma once

#include "platform/Desktop.h"

// The desktop services of a Linux session: processes through QProcess, addresses and
// documents through the desktop's URL handler, the language from the system locale.
class LinuxDesktop : public Desktop
{
public:
    // A program (a regular file this user may run) is started as a process of its own;
    // any other existing file, a document, a script without its run bit or a file with a
    // run bit that is no program (as on a FAT stick), is opened with the desktop's
    // program for its type. False for a missing file.
    bool StartProgram(const std::string &path) override;
    bool OpenAddress(const std::string &address) override;
    std::string LanguageName() override;
    std::string UserLanguageName() override;

protected:
    // Opens a file with the desktop's program for its type.
    virtual bool OpenDocument(const std::string &path);
};
