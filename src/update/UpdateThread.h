#pragma once

#include "update/UpdateContext.h"

#include <QThread>

#include <chrono>

class UpdateStatus;

// The update thread entry, run on the calling thread: checks the update server for a
// newer build, asks whether to download it (unless AutoConfirm or ForceUpgrade), downloads
// it, and sets UpdateReady once it lies complete and proven in "tmp/". Reports on the
// status bar through `status`. Returns 0.
int RunUpdate(const UpdateContext &context, UpdateStatus &status);

// The worker thread that runs RunUpdate once, at above-normal priority, beside the
// user-interface thread.
class UpdateThread : public QThread
{
    Q_OBJECT
public:
    UpdateThread(UpdateContext context, UpdateStatus &status, QObject *parent = nullptr);

    // Asks the thread to end (a transfer in progress is dropped and leaves no download
    // behind) and waits for it at most `limit`. True when it has ended.
    bool Stop(std::chrono::milliseconds limit);

protected:
    void run() override;

private:
    UpdateContext m_context;
    UpdateStatus &m_status;
};
