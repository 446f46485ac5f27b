#pragma once

#include "app/DialogService.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "state/UpdateReady.h"
#include "support/TempDir.h"
#include "support/TestUpdateKey.h"
#include "update/CraftedProgram.h"
#include "update/UpdateContext.h"
#include "update/UpdateHttpMaker.h"
#include "update/UpdateStatus.h"
#include "update/UpdateTestServer.h"
#include "update/net/QtUpdateHttp.h"
#include "updater/UpdateFiles.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records what the update code shows on the status bar, in order, and on which thread.
class StatusRecorder
{
public:
    explicit StatusRecorder(UpdateStatus &status)
    {
        const auto direct = Qt::DirectConnection;
        QObject::connect(
            &status, &UpdateStatus::BarShown, &m_receiver,
            [this](bool shown) { Add(shown ? "show" : "hide"); }, direct);
        QObject::connect(
            &status, &UpdateStatus::TextDisplayChanged, &m_receiver,
            [this](bool on) { Add(on ? "display on" : "display off"); }, direct);
        QObject::connect(
            &status, &UpdateStatus::TextChanged, &m_receiver,
            [this](const QString &text) { Add("text " + text.toStdString()); }, direct);
        QObject::connect(
            &status, &UpdateStatus::PositionChanged, &m_receiver,
            [this](int position) { Add("pos " + std::to_string(position)); }, direct);
        QObject::connect(
            &status, &UpdateStatus::WaitCursorChanged, &m_receiver,
            [this](bool on) { Add(on ? "cursor on" : "cursor off"); }, direct);
    }

    std::vector<std::string> Events() const
    {
        QMutexLocker lock(&m_lock);
        return m_events;
    }
    // Only the events that begin with `kind` ("text", "pos"), without it.
    std::vector<std::string> Only(const std::string &kind) const
    {
        std::vector<std::string> found;
        for (const std::string &event : Events())
            if (event.rfind(kind + " ", 0) == 0)
                found.push_back(event.substr(kind.size() + 1));
        return found;
    }
    std::string LastText() const
    {
        const auto texts = Only("text");
        return texts.empty() ? std::string() : texts.back();
    }
    // The threads the events came from.
    std::vector<QThread *> Threads() const
    {
        QMutexLocker lock(&m_lock);
        return m_threads;
    }

private:
    void Add(std::string event)
    {
        QMutexLocker lock(&m_lock);
        m_events.push_back(std::move(event));
        m_threads.push_back(QThread::currentThread());
    }

    // Ends the connections with the recorder.
    QObject m_receiver;
    mutable QMutex m_lock;
    std::vector<std::string> m_events;
    std::vector<QThread *> m_threads;
};

// A working folder with a settings file, a crafted "running program" with the stamp
// 0x5565A1B0, the test server, and a context that trusts the test key.
class UpdateFixture : public ::testing::Test
{
public:
    static constexpr uint32_t LocalStamp = 0x5565A1B0;
    static constexpr std::size_t LocalSize = 20000;
    static constexpr std::chrono::milliseconds ShortStall{1500};

    void SetUp() override
    {
        UpdateReady = false;
        DialogService::Reset();
        DialogService::SetUnattended(true);
        std::filesystem::create_directories(work);
        CraftedProgram local;
        local.Stamp = LocalStamp;
        local.Size = LocalSize;
        dir.Write("bin/stridon2", local.Bytes());
        dir.Write("work/Stridon2.INI", "[Advance]\nAutoUpgrade=1\n");

        context.WorkFolder = work;
        context.SettingsPath = work / "Stridon2.INI";
        context.ProgramPath = dir / "bin/stridon2";
        context.PublicKey = TestUpdateKey::Public();
        context.TestKey = false;
        context.Network.SystemProxies = false;
        // Generous, for a busy machine; the tests of a stall shorten it.
        context.Network.StallTimeout = std::chrono::seconds(20);
        // The network code linked in, where the program loads it when first needed.
        UpdateHttpMaker::Install([](const UpdateNetworkOptions &options) {
            return std::make_unique<QtUpdateHttp>(options);
        });
        ASSERT_TRUE(server.Listening());
    }
    void TearDown() override
    {
        UpdateHttpMaker::Install(nullptr);
        DialogService::Reset();
        UpdateReady = false;
    }

    void SetUpdateUrl(const QString &address)
    {
        ProfileFile(context.SettingsPath)
            .WriteString(Ini::Advance, Ini::UpdateURL, address.toStdString());
    }

    // A newer build with a version, as the server offers it, and its signature beside it.
    std::string Offer(const QString &path, uint32_t stamp, std::size_t size = 30000,
                      std::array<uint16_t, 4> version = {1, 13, 0, 7})
    {
        CraftedProgram offered;
        offered.Stamp = stamp;
        offered.Version = version;
        offered.Size = size;
        offered.Filler = 'n';
        const std::string bytes = offered.Bytes();
        ServedFile file;
        file.Body = QByteArray::fromStdString(bytes);
        server.Serve(path, file);
        ServedFile signature;
        signature.Body = QByteArray::fromStdString(TestUpdateKey::Sign(bytes));
        server.Serve(path + ".sig", signature);
        return bytes;
    }

    // Paths of the files a download leaves in the working folder.
    std::filesystem::path Download() const { return work / DownloadFileName(); }
    std::filesystem::path Signature() const { return work / DownloadSignatureName(); }
    std::filesystem::path Partial() const { return work / (DownloadFileName() + ".part"); }
    bool NothingDownloaded() const
    {
        return !std::filesystem::exists(Download()) && !std::filesystem::exists(Signature()) &&
               !std::filesystem::exists(Partial());
    }

    // The request paths the server saw.
    std::vector<std::string> RequestedPaths() const
    {
        std::vector<std::string> paths;
        for (const ServedRequest &request : server.Requests())
            paths.push_back(request.Path.toStdString());
        return paths;
    }

    TempDir dir;
    std::filesystem::path work = dir / "work";
    UpdateTestServer server;
    UpdateContext context;
    UpdateStatus status{false};
    StatusRecorder recorder{status};
};
