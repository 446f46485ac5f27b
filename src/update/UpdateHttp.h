#pragma once

#include "update/UpdateContext.h"

#include <QByteArray>
#include <QString>

// One transfer at a time from the update server, waited for on the calling thread (the
// update thread runs its own event loop for it). Requests go out with the agent name
// "Update search", never from or into a cache, through the system's proxies, and are
// given up when they stall. A request of the thread that was asked to end (the program
// is closing) is dropped.
//
// The network code lives apart (update/net/) and the running program loads it only when
// an update first asks for it, so that a start without an update address never loads
// the network libraries. Everything here is inline: the loaded part links against
// nothing of the program.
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

    UpdateHttp() = default;
    virtual ~UpdateHttp() = default;
    UpdateHttp(const UpdateHttp &) = delete;
    UpdateHttp &operator=(const UpdateHttp &) = delete;

    // Asks for the address (only its first `firstBytes` bytes when that is positive) and
    // waits for the answer's header; any transfer still open is dropped first.
    virtual Result Open(const QString &address, qint64 firstBytes) = 0;
    Result Open(const QString &address) { return Open(address, 0); }
    // Waits until `count` bytes of the body have arrived or the body has ended, and
    // takes at most `count` bytes; Ok with no bytes is the end of the body.
    virtual Result ReadUpTo(QByteArray &bytes, qint64 count) = 0;
    // Waits for whatever arrives next and takes at most `max` bytes; Ok with no bytes is
    // the end of the body.
    virtual Result ReadSome(QByteArray &bytes, qint64 max) = 0;
    // The body length the server announced, or -1.
    virtual qint64 AnnouncedLength() const = 0;
    // Drops the open transfer.
    virtual void Close() = 0;
};
