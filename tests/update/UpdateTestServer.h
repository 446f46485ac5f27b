#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <memory>

class QThread;
class ServerWorker;

// What the test server answers for one path.
struct ServedFile {
    QByteArray Body;
    int Status = 200;
    bool AnnounceLength = true; // a Content-Length header
    qint64 CutAfter = -1;       // the connection is closed after this many body bytes
    qint64 StallAfter = -1;     // nothing more is sent after this many body bytes
    qint64 PieceSize = 0;       // the body goes out in pieces of this size ...
    int PieceDelayMs = 0;       // ... this far apart
    bool HonourRange = true;    // a "Range: bytes=0-N" request gets the first bytes (206)
    QByteArray Location;        // a Location header (with a 3xx status: a redirection)
};

// One request the server received.
struct ServedRequest {
    QByteArray Line; // "GET /Stridon_Q7.exe HTTP/1.1", or with an absolute address when
                     // it came as to a proxy
    QByteArray Path;
    QMap<QByteArray, QByteArray> Headers; // names in lower case
};

// An HTTP server on 127.0.0.1 that runs on a thread of its own, so that a test can wait
// on the update code while the server answers. With `tls`, it speaks HTTPS with a
// certificate for 127.0.0.1 that it makes itself (with openssl); clients trust it by
// adding Certificate() to their authorities. Requests for an absolute address (as sent
// to a proxy) are answered by path, so it also serves as a proxy on the loopback.
class UpdateTestServer
{
public:
    explicit UpdateTestServer(bool tls = false);
    ~UpdateTestServer();
    UpdateTestServer(const UpdateTestServer &) = delete;
    UpdateTestServer &operator=(const UpdateTestServer &) = delete;

    bool Listening() const { return m_port != 0; }
    quint16 Port() const { return m_port; }
    // "http://127.0.0.1:<port>/<path>" (https with tls).
    QString Url(const QString &path) const;
    QSslCertificate Certificate() const { return m_certificate; }

    void Serve(const QString &path, const ServedFile &file);
    void Forget(const QString &path);
    QList<ServedRequest> Requests() const;

    // Shared with the worker on the server thread.
    struct Shared {
        mutable QMutex Lock;
        QMap<QByteArray, ServedFile> Files;
        QList<ServedRequest> Requests;
    };

private:
    bool m_tls;
    quint16 m_port = 0;
    QSslCertificate m_certificate;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QThread> m_thread;
    ServerWorker *m_worker = nullptr;
};
