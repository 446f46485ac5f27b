#pragma once

#include <string>

// What the program asks of the desktop: starting another program, opening an address
// in the browser, and the language of the system's locale. The program installs the
// Linux desktop; tests install their own.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Starts a program by its path as a process of its own, without a shell, so the
    // path is never read as a command line. True when it started.
    virtual bool StartProgram(const std::string &path) = 0;
    // Opens an address with the desktop's browser. True when it was handed over.
    virtual bool OpenAddress(const std::string &address) = 0;
    // The abbreviated name of the system locale's language: "CHT" for traditional and
    // "CHS" for simplified Chinese, else the upper-case ISO 639-2 code ("ENG", "DEU").
    virtual std::string LanguageName() = 0;
    // The same for the locale the program's user chose, where it differs from the
    // system's; empty when unknown.
    virtual std::string UserLanguageName() = 0;

    // The desktop in use; never null. Without an installed one nothing starts or
    // opens, and the language name is empty.
    static Desktop &Current();
    // Replaces the desktop in use; nullptr restores the one that does nothing.
    static void Install(Desktop *desktop);
    // The installed desktop, or nullptr.
    static Desktop *Installed();
};
