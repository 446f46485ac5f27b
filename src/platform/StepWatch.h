#pragma once

#include <functional>
#include <string_view>

// The program's steps that reach outside its memory: every file write, rename, delete
// and flush of FileIo, and every command sent to a device. They are numbered from 1 in
// the order they happen, so that a test can stop the program, pull the device or fill
// the disk at exactly the n-th one and prove that nothing is lost or counted twice.
// Without a watcher installed a step costs one counter increment.
class StepWatch
{
public:
    // Told of each step before it is carried out: its number and what it is ("rename
    // /home/ann/Data/.Pasu202605.BIN.new").
    using Watcher = std::function<void(int number, std::string_view what)>;

    static void Step(std::string_view what);
    static int Count();

    // Replaces the watcher; empty removes it. Also starts the numbering again.
    static void Install(Watcher watcher);
    static Watcher Installed();
};
