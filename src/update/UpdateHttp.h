#pragma once

#include "update/UpdateContext.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>

class QNetworkReply;

// One transfer at a time from the update server, waited for on the calling thread (the
// update thread runs its own event loop for it). Requests go out with the agent name
// "Update search", never from or into a cache, through the system's proxies, and are
// given up when they stall. A request of the thread that was asked to end (the program
// is closing) is dropped.
class UpdateHttp
{
public:
    enum class Result {
        Ok,
        OpenFailed, // no answer, an address that is not http or https, or no success status
        Failed,     // the transfer broke off
        Stalled,    // nothing arrived for the stall time-out
        Stopped,    // the thread was asked to end
    };

    explicit UpdateHttp(const UpdateNetworkOptions &options);
    ~UpdateHttp();
    UpdateHttp(const UpdateHttp &) = delete;
    UpdateHttp &operator=(const UpdateHttp &) = delete;

    // Asks for the address (only its first `firstBytes` bytes when that is positive) and
    // waits for the answer's header; any transfer still open is dropped first.
    Result Open(const QString &address, qint64 firstBytes = 0);
    // Waits until `count` bytes of the body have arrived or the body has ended, and
    // takes at most `count` bytes; Ok with no bytes is the end of the body.
    Result ReadUpTo(QByteArray &bytes, qint64 count);
    // Waits for whatever arrives next and takes at most `max` bytes; Ok with no bytes is
    // the end of the body.
    Result ReadSome(QByteArray &bytes, qint64 max);
    // The body length the server announced, or -1.
    qint64 AnnouncedLength() const;
    // Drops the open transfer.
    void Close();

private:
    template <class Done> void Wait(Done done);
    Result Ending() const;

    UpdateNetworkOptions m_options;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    bool m_stopped = false;
};
