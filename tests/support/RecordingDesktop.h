/*
 * A Desktop that acts on nothing: it appends each requested program path and address to public
 * lists, reports success for each, and answers Language for both language queries. It installs
 * itself when made and uninstalls itself at the end only if it is still installed.
 */
#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

// A desktop that starts and opens nothing and remembers what it was asked; installed
// while it lives.
class RecordingDesktop : public Desktop
{
public:
    RecordingDesktop() { Desktop::Install(this); }
    ~RecordingDesktop() override
    {
        // A desktop installed later stays installed; only this object's own installation is
        // undone.
        if (Desktop::Installed() == this)
            Desktop::Install(nullptr);
    }
    RecordingDesktop(const RecordingDesktop &) = delete;
    RecordingDesktop &operator=(const RecordingDesktop &) = delete;

    bool StartProgram(const std::string &path) override
    {
        Started.push_back(path);
        // Returning true lets the code under test take its success path.
        return true;
    }
    bool OpenAddress(const std::string &address) override
    {
        Opened.push_back(address);
        return true;
    }
    std::string LanguageName() override { return Language; }
    std::string UserLanguageName() override { return Language; }

    std::vector<std::string> Started;
    std::vector<std::string> Opened;
    // Tests may set this before asking for either language name.
    std::string Language = "ENG";
};
