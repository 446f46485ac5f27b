#pragma once

#include "update/UpdateHttp.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

// The update server's transfers through Qt's network access (http and https, the
// system's proxies and certificate authorities, plus any the options add).
class QtUpdateHttp final : public UpdateHttp
{
public:
    explicit QtUpdateHttp(const UpdateNetworkOptions &options);
    ~QtUpdateHttp() override;

    using UpdateHttp::Open;
    Result Open(const QString &address, qint64 firstBytes) override;
    Result ReadUpTo(QByteArray &bytes, qint64 count) override;
    Result ReadSome(QByteArray &bytes, qint64 max) override;
    qint64 AnnouncedLength() const override;
    void Close() override;

private:
    template <class Done> void Wait(Done done);
    Result Ending() const;

    UpdateNetworkOptions m_options;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    bool m_stopped = false;
};
