// The external tool after a collection: a program is started, any other file is opened
// with the desktop's program for it.
#include "platform/linux/LinuxDesktop.h"
#include "support/TempDir.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The Linux desktop with the documents it would open recorded instead.
class RecordingLinuxDesktop : public LinuxDesktop
{
public:
    std::vector<QUrl> Opened;

protected:
    bool OpenDocument(const std::string &path) override
    {
        Opened.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        return true;
    }
};

struct ExternalTool : ::testing::Test {
    bool StartDetachedProgram(const std::string &path) { return desktop.StartProgram(path); }

    static QUrl UrlOf(const fs::path &path)
    {
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    static void MakeExecutable(const fs::path &path)
    {
        fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
    }

    TempDir dir;
    RecordingLinuxDesktop desktop;
    std::vector<QUrl> &opened = desktop.Opened;
};

TEST_F(ExternalTool, FilesThatAreNoProgramOpenWithTheDesktopsProgram)
{
    const fs::path document = dir.Write("summary.pdf", "%PDF-1.4\n");
    const fs::path script = dir.Write("export.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
    // The run bit alone does not make a program: a document on a FAT stick has it.
    const fs::path marked = dir.Write("notes.txt", "steps\n");
    MakeExecutable(marked);
    EXPECT_TRUE(StartDetachedProgram(document.string()));
    EXPECT_TRUE(StartDetachedProgram(script.string()));
    EXPECT_TRUE(StartDetachedProgram(marked.string()));
    EXPECT_EQ(opened, (std::vector<QUrl>{UrlOf(document), UrlOf(script), UrlOf(marked)}));
    EXPECT_FALSE(fs::exists(dir / "export.sh.ran"));
}

TEST_F(ExternalTool, ProgramsAreStartedAndMissingFilesAreNeither)
{
    const fs::path program = dir.Write("export.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
    MakeExecutable(program);
    EXPECT_TRUE(StartDetachedProgram(program.string()));
    // The started program leaves its mark.
    for (int i = 0; i < 500 && !fs::exists(dir / "export.sh.ran"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(dir / "export.sh.ran"));

    EXPECT_FALSE(StartDetachedProgram((dir / "missing.exe").string()));
    EXPECT_TRUE(opened.empty());
}

} // namespace
