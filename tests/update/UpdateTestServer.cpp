#include "update/UpdateTestServer.h"

#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// Lives on the server thread: accepts connections and answers them.
class ServerWorker : public QObject
{
public:
    ServerWorker(std::shared_ptr<UpdateTestServer::Shared> shared, QSslCertificate certificate,
                 QSslKey key)
        : m_shared(std::move(shared)), m_certificate(std::move(certificate)), m_key(std::move(key))
    {
    }

    // A null certificate means plain HTTP. Port 0 lets the system pick a free port; 0 is returned
    // if listening fails, and Listening() then reports false.
    quint16 Listen()
    {
        if (!m_certificate.isNull()) {
            auto *server = new QSslServer(this);
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(m_certificate);
            tls.setPrivateKey(m_key);
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this,
                         [this] { Accept(); });
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

    void Close()
    {
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
        delete m_server;
        m_server = nullptr;
    }

private:
    void Accept()
    {
        // One signal can stand for several queued connections, so all of them are taken here. Each
        // socket gets its own heap buffer, which is freed when the socket is destroyed.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            auto *received = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [received] { delete received; });
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
                received->append(socket->readAll());
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = received->left(end);
                // Drops the head and its four-byte terminator; anything the client sent after it
                // stays in the buffer.
                received->remove(0, end + 4);
                Answer(socket, head);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Answer(QTcpSocket *socket, const QByteArray &head)
    {
        // Splits on '\n' only; trimmed() removes each line's '\r'. Names are lower-cased so
        // "range" matches however the client wrote it, and a line with no colon, or one at its
        // start, is skipped.
        const QList<QByteArray> lines = head.split('\n');
        ServedRequest request;
        request.Line = lines.value(0).trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        QByteArray target = request.Line.split(' ').value(1);
        // An absolute address, as a client sends it to a proxy.
        if (target.startsWith("http://")) {
            const qsizetype slash = target.indexOf('/', 7);
            target = slash < 0 ? QByteArray("/") : target.mid(slash);
        }
        request.Path = target;

        ServedFile file;
        bool found = false;
        {
            // The request is recorded before the lookup, so unknown paths also appear in
            // Requests(). The file is copied out so the answer is written without holding the
            // lock.
            QMutexLocker lock(&m_shared->Lock);
            m_shared->Requests.append(request);
            found = m_shared->Files.contains(target);
            if (found)
                file = m_shared->Files.value(target);
        }
        if (!found) {
            file.Status = 404;
            file.Body = "<html>not found</html>";
        }

        QByteArray body = file.Body;
        int status = file.Status;
        const QByteArray range = request.Headers.value("range");
        // Only ranges from byte 0 are honoured: "bytes=0-4095" keeps 4096 bytes and turns 200 into
        // 206. A last byte beyond the body keeps the whole body, still as 206.
        if (status == 200 && file.HonourRange && range.startsWith("bytes=0-")) {
            const qint64 last = range.mid(8).toLongLong();
            body = body.left(last + 1);
            status = 206;
        }
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) +
                           (status < 300   ? " OK\r\n"
                            : status < 400 ? " Found\r\n"
                                           : " Not Found\r\n") +
                           "Content-Type: application/octet-stream\r\n";
        if (!file.Location.isEmpty())
            reply += "Location: " + file.Location + "\r\n";
        // The length is that of the whole (ranged) body. It is announced even when CutAfter or
        // StallAfter send less, so the client can tell the body came up short.
        if (file.AnnounceLength)
            reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        socket->write(reply);

        qint64 sendable = body.size();
        if (file.CutAfter >= 0)
            sendable = qMin(sendable, file.CutAfter);
        if (file.StallAfter >= 0)
            sendable = qMin(sendable, file.StallAfter);
        body.truncate(sendable);
        const bool closeAtEnd = file.StallAfter < 0;
        // PieceSize 0 sends the body as one piece; qMax keeps the piece size at least 1 for an
        // empty body.
        SendPieces(socket, body, 0, file.PieceSize > 0 ? file.PieceSize : qMax<qint64>(1, sendable),
                   file.PieceDelayMs, closeAtEnd);
    }

    // Sends body[from, end) a piece at a time; the body is shared, never copied.
    void SendPieces(QTcpSocket *socket, const QByteArray &body, qint64 from, qint64 pieceSize,
                    int delayMs, bool closeAtEnd)
    {
        // Each call writes at most one piece and schedules the next after delayMs. Because the
        // socket is the timer's context, a destroyed socket cancels what is pending. For example,
        // 30000 bytes in pieces of 7500 go out in four writes.
        const qint64 length = qMin(pieceSize, body.size() - from);
        if (length > 0)
            socket->write(body.constData() + from, length);
        from += length;
        if (from >= body.size()) {
            if (closeAtEnd)
                socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(delayMs, socket,
                           [this, socket, body, from, pieceSize, delayMs, closeAtEnd] {
                               SendPieces(socket, body, from, pieceSize, delayMs, closeAtEnd);
                           });
    }

    std::shared_ptr<UpdateTestServer::Shared> m_shared;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QTcpServer *m_server = nullptr;
};

namespace
{

// A certificate for 127.0.0.1 and its key, made for this test run.
bool MakeCertificate(QSslCertificate &certificate, QSslKey &key)
{
    TempDir dir;
    const QString keyFile = QString::fromStdString((dir / "key.pem").string());
    const QString certificateFile = QString::fromStdString((dir / "certificate.pem").string());
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", keyFile, "-out", certificateFile, "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    QFile keyIn(keyFile), certificateIn(certificateFile);
    if (!keyIn.open(QIODevice::ReadOnly) || !certificateIn.open(QIODevice::ReadOnly))
        return false;
    key = QSslKey(keyIn.readAll(), QSsl::Ec);
    certificate = QSslCertificate(certificateIn.readAll());
    return !key.isNull() && !certificate.isNull();
}

} // namespace

UpdateTestServer::UpdateTestServer(bool tls)
    : m_tls(tls), m_shared(std::make_shared<Shared>()), m_thread(std::make_unique<QThread>())
{
    QSslKey key;
    // Without a certificate, no worker is made and the thread never starts: m_port stays 0, and
    // the destructor has no worker to close.
    if (tls && !MakeCertificate(m_certificate, key))
        return;
    m_worker = new ServerWorker(m_shared, m_certificate, key);
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    // A blocking call: Listen runs on the server thread, and m_port is set before the constructor
    // returns.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->Listen(); }, Qt::BlockingQueuedConnection);
}

UpdateTestServer::~UpdateTestServer()
{
    if (m_worker) {
        // The server and its sockets belong to the server thread, so they are closed and deleted
        // there. The call blocks, so this finishes before the thread is told to quit.
        QMetaObject::invokeMethod(
            m_worker,
            [this] {
                m_worker->Close();
                delete m_worker;
            },
            Qt::BlockingQueuedConnection);
    }
    m_thread->quit();
    m_thread->wait();
}

QString UpdateTestServer::Url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2/%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

void UpdateTestServer::Serve(const QString &path, const ServedFile &file)
{
    QMutexLocker lock(&m_shared->Lock);
    // Keys carry the leading slash so they match request.Path. A second Serve of the same path
    // replaces the first and takes effect from the next request.
    m_shared->Files.insert("/" + path.toUtf8(), file);
}

void UpdateTestServer::Forget(const QString &path)
{
    QMutexLocker lock(&m_shared->Lock);
    m_shared->Files.remove("/" + path.toUtf8());
}

QList<ServedRequest> UpdateTestServer::Requests() const
{
    QMutexLocker lock(&m_shared->Lock);
    return m_shared->Requests;
}
