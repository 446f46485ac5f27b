// A small program that stands in for the real one in the updater test. Two builds of it
// exist, "Old" and "New" (STANDIN_LABEL). Each appends what it did to "ran.txt" in its
// current folder. Given the path of the updater, the old one ends like the real
// program: it hands over to the updater, then lingers a little before it ends, so the
// test sees the updater wait for it. "STANDIN_<label>_FAILS" makes a build end at once
// without a note, as a build whose libraries are missing does: with that exit status, or
// by a signal when it says "signal".
#include "updater/HandOverToUpdater.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// The build stamp note every program of ours carries (see cmake/ProgramNotes.cpp.in).
#define STANDIN_TEXT(x) #x
#define STANDIN_STRING(x) STANDIN_TEXT(x)
// clang-format off
asm(".pushsection .note.stridon, \"a\", %note\n"
    ".balign 4\n"
    ".long 8, 12, 2\n"
    ".asciz \"Stridon\"\n"
    ".ascii \"PE\\0\\0\"\n"
    ".short 0, 0\n"
    ".long " STANDIN_STRING(STANDIN_STAMP) "\n"
    ".popsection\n");
// clang-format on

namespace
{

void Note(const std::string &line)
{
    std::ofstream("ran.txt", std::ios::app) << line << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    const std::string failVariable = std::string("STANDIN_") + STANDIN_LABEL + "_FAILS";
    if (const char *fails = std::getenv(failVariable.c_str())) {
        if (std::string(fails) == "signal")
            std::raise(SIGKILL);
        return std::atoi(fails);
    }
    const bool handedOver = std::getenv("STRIDON_UPDATER_PARENT_PID") != nullptr;
    Note(std::string(STANDIN_LABEL) + " started in " + std::filesystem::current_path().string() +
         (handedOver ? " with" : " without") + " hand-over variables");
    if (argc < 2)
        return 0;

    std::ifstream in(argv[1], std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const HandOver result = HandOverToUpdater(std::filesystem::current_path(), 1, true, image);
    Note(std::string(STANDIN_LABEL) + (result == HandOver::Started ? " handed over" : " failed"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Note(std::string(STANDIN_LABEL) + " ends");
    return 0;
}
