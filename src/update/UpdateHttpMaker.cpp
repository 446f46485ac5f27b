/*
 * Holds one process-wide transfer maker behind a mutex and falls back to a transfer that fails
 * every request. Install and Installed may run on different threads. Make copies the maker under
 * the lock and calls it after releasing it, so a slow maker does not block Install.
 */
#include "update/UpdateHttpMaker.h"

#include <mutex>
#include <utility>

namespace
{

// Stands in when there is no network code: every address is unreachable.
class NoUpdateHttp final : public UpdateHttp
{
public:
    Result Open(const QString &, qint64) override { return Result::OpenFailed; }
    Result ReadUpTo(QByteArray &bytes, qint64) override { return Nothing(bytes); }
    Result ReadSome(QByteArray &bytes, qint64) override { return Nothing(bytes); }
    qint64 AnnouncedLength() const override { return -1; }
    void Close() override {}

private:
    static Result Nothing(QByteArray &bytes)
    {
        bytes.clear();
        // Failed rather than OpenFailed, since only Open reports that a request could not be
        // opened.
        return Result::Failed;
    }
};

std::mutex g_lock;
UpdateHttpMaker::Maker g_maker;

} // namespace

void UpdateHttpMaker::Install(Maker maker)
{
    const std::lock_guard lock(g_lock);
    g_maker = std::move(maker);
}

UpdateHttpMaker::Maker UpdateHttpMaker::Installed()
{
    const std::lock_guard lock(g_lock);
    return g_maker;
}

std::unique_ptr<UpdateHttp> UpdateHttpMaker::Make(const UpdateNetworkOptions &options)
{
    const Maker maker = Installed();
    std::unique_ptr<UpdateHttp> http = maker ? maker(options) : nullptr;
    // A maker that returns null is treated like having no maker.
    if (!http)
        http = std::make_unique<NoUpdateHttp>();
    return http;
}
