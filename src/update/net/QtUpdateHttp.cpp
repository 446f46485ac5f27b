/*
 * Implements UpdateHttp with Qt's network access manager and makes each call block by running a
 * local event loop until a condition on the current reply holds. Open checks the address, sends
 * one GET and waits past redirections for a final status; ReadUpTo and ReadSome then drain the
 * reply's buffer. A 50 ms timer in each wait checks the thread's interruption flag, aborts the
 * reply and sets m_stopped, which Ending reports instead of the reply's error. Open closes any
 * previous reply first, so one reply is live at a time.
 */
#include "update/net/QtUpdateHttp.h"

#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace
{

// The system's proxy settings, asked afresh for every request.
class SystemProxies : public QNetworkProxyFactory
{
public:
    // Asked on each request, so proxy changes made while the program runs apply to the next
    // request.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

bool StopWanted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

int StatusCode(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 while the reply has no status yet, which the wait in Open takes as not yet answered.
    return status.isValid() ? status.toInt() : 0;
}

} // namespace

QtUpdateHttp::QtUpdateHttp(const UpdateNetworkOptions &options) : m_options(options)
{
    // The manager takes ownership of the factory.
    if (options.SystemProxies)
        m_manager.setProxyFactory(new SystemProxies);
    else
        m_manager.setProxy(QNetworkProxy::NoProxy);
}

QtUpdateHttp::~QtUpdateHttp()
{
    Close();
}

void QtUpdateHttp::Close()
{
    if (!m_reply)
        return;
    // Disconnected first so the signals the abort emits reach no receiver.
    m_reply->disconnect();
    m_reply->abort();
    delete m_reply;
}

template <class Done> void QtUpdateHttp::Wait(Done done)
{
    // Returns at once when the condition already holds, with no loop or timer set up.
    if (done())
        return;
    QEventLoop loop;
    QNetworkReply *reply = m_reply;
    // Each of the three reply signals only wakes the loop, so the condition is checked again.
    const auto wake = [&loop] { loop.quit(); };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, wake);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, wake);
    QObject::connect(reply, &QNetworkReply::finished, &loop, wake);
    // A stop request comes from another thread without an event; look for it now and then.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Only a reply still running is aborted; m_stopped makes Ending report Stopped whatever
        // error the abort left behind.
        if (StopWanted() && !reply->isFinished()) {
            m_stopped = true;
            reply->abort();
        }
        loop.quit();
    });
    poll.start();
    // The loop is entered again until the condition holds; the timer wakes it at least every 50 ms
    // even with no network signal.
    while (!done())
        loop.exec();
}

UpdateHttp::Result QtUpdateHttp::Ending() const
{
    if (m_stopped)
        return Result::Stopped;
    switch (m_reply->error()) {
    case QNetworkReply::NoError:
        return Result::Ok;
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts the reply
    case QNetworkReply::TimeoutError:
        return Result::Stalled;
    default:
        return Result::Failed;
    }
}

UpdateHttp::Result QtUpdateHttp::Open(const QString &address, qint64 firstBytes)
{
    Close();
    m_stopped = false;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Anything but a valid http or https address with a host fails before any request goes out.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return Result::OpenFailed;
    if (StopWanted())
        return Result::Stopped;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Update search"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    // Bytes as stored: the announced length must be the length of what is read.
    request.setRawHeader("Accept-Encoding", "identity");
    if (firstBytes > 0)
        request.setRawHeader("Range", "bytes=0-" + QByteArray::number(firstBytes - 1));
    // Qt's transfer time-out aborts only when no bytes move for that long, so it measures a stall,
    // not the length of the whole download.
    request.setTransferTimeout(static_cast<int>(m_options.StallTimeout.count()));
    if (!m_options.ExtraCaCertificatesPem.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        for (const QByteArray &pem : m_options.ExtraCaCertificatesPem)
            tls.addCaCertificates(QSslCertificate::fromData(pem, QSsl::Pem));
        request.setSslConfiguration(tls);
    }
    m_reply = m_manager.get(request);

    // A redirection that is being followed is not the answer yet.
    const auto answered = [this] {
        const int status = StatusCode(*m_reply);
        // A 3xx status on a reply still running is a redirection being followed, so the wait goes
        // on; any other status, or a finished reply, ends it.
        return m_reply->isFinished() || (status != 0 && (status < 300 || status >= 400));
    };
    Wait(answered);
    // A success status opens the address; what becomes of the body is for the reads.
    const int status = StatusCode(*m_reply);
    if (status >= 200 && status < 300)
        return Result::Ok;
    const Result ending = Ending();
    // Other endings, such as a finished 404 or a transfer that broke off, become OpenFailed.
    return ending == Result::Stopped || ending == Result::Stalled ? ending : Result::OpenFailed;
}

UpdateHttp::Result QtUpdateHttp::ReadUpTo(QByteArray &bytes, qint64 count)
{
    bytes.clear();
    if (!m_reply)
        return Result::Failed;
    Wait([&] { return m_reply->isFinished() || m_reply->bytesAvailable() >= count; });
    if (m_reply->bytesAvailable() < count) {
        if (Ending() != Result::Ok)
            return Ending();
        // A body that ended before the length its server announced was cut off.
        const qint64 announced = AnnouncedLength();
        // With 100 announced and count 64, ending with fewer than 64 bytes fails. With 30
        // announced, the read succeeds once all 30 have arrived.
        if (announced >= 0 && m_reply->bytesAvailable() < qMin(count, announced))
            return Result::Failed;
    }
    bytes = m_reply->read(count);
    return Result::Ok;
}

UpdateHttp::Result QtUpdateHttp::ReadSome(QByteArray &bytes, qint64 max)
{
    bytes.clear();
    if (!m_reply)
        return Result::Failed;
    Wait([&] { return m_reply->isFinished() || m_reply->bytesAvailable() > 0; });
    if (m_reply->bytesAvailable() > 0) {
        bytes = m_reply->read(max);
        return Result::Ok;
    }
    // Nothing is buffered and the reply has finished, so Ok here means the end of the body, with
    // bytes left empty.
    return Ending();
}

qint64 QtUpdateHttp::AnnouncedLength() const
{
    if (!m_reply)
        return -1;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 when the server sent no Content-Length.
    return length.isValid() ? length.toLongLong() : -1;
}
