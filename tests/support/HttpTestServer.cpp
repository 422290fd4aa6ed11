/*
 * Answers HTTP requests on a worker thread from a table of replies that the test's thread fills.
 * The listener wraps each accepted socket in a connection object, which gathers bytes until one
 * request is complete, looks up its reply and writes it in timed steps. The mutex guards the reply
 * table and the request log, the state both threads use while the server runs. Set-up and
 * tear-down are queued to the worker thread and waited for, since sockets must be made, used and
 * deleted on the thread that handles their events.
 */
#include "HttpTestServer.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString TlsFile(const char* name)
{
    return QStringLiteral(LVX_TEST_SUPPORT_DIR "/tls/") + QString::fromLatin1(name);
}

QByteArray ReadTlsFile(const char* name)
{
    QFile file(TlsFile(name));
    // The failure is recorded but does not end the function, so the caller goes on with an empty
    // array.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << TlsFile(name).toStdString();
    return file.readAll();
}

// A code not listed still gets a valid status line: 503 gives "HTTP/1.1 503 Status".
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

HttpTestReply HttpTestReply::Chunked(const QByteArray& body, int chunkSize, int delayMs)
{
    // The status and the Content-Type header come from Text; only the framing and the timing
    // differ.
    HttpTestReply reply = Text(body);
    reply.Length = TLength::Chunked;
    reply.ChunkSize = chunkSize;
    reply.DelayMs = delayMs;
    return reply;
}

HttpTestReply HttpTestReply::Text(const QByteArray& body, int status)
{
    HttpTestReply reply;
    reply.Status = status;
    reply.Body = body;
    reply.Headers << std::pair<QByteArray, QByteArray>("Content-Type", "text/plain; charset=UTF-8");
    return reply;
}

HttpTestReply HttpTestReply::Redirect(const QString& location, int status)
{
    HttpTestReply reply;
    reply.Status = status;
    reply.Headers << std::pair<QByteArray, QByteArray>("Location", location.toUtf8());
    return reply;
}

QByteArray HttpTestRequest::Path() const
{
    // For "/a?x=1" the path is "/a" and the query "x=1"; without a question mark the whole target
    // is the path.
    const qsizetype query = Target.indexOf('?');
    return query < 0 ? Target : Target.left(query);
}

QUrlQuery HttpTestRequest::Query() const
{
    const qsizetype query = Target.indexOf('?');
    return QUrlQuery(query < 0 ? QString() : QString::fromUtf8(Target.mid(query + 1)));
}

struct HttpTestServer::Impl {
    TKind Kind = TKind::Http;
    QThread Thread;
    // Lives on the thread: what runs there is queued to it.
    QObject Context;
    // Set and deleted on the worker thread only.
    QPointer<QTcpServer> Server;
    int Port = 0;
    mutable QMutex Mutex;
    QMap<QByteArray, HttpTestReply> Replies;
    QList<HttpTestRequest> Requests;

    HttpTestReply ReplyFor(const HttpTestRequest& request)
    {
        // The request is logged before any byte of the answer goes out, so a client that has its
        // answer finds the request in Requests(). The reply is returned by value, so a later Serve
        // does not change an answer under way.
        QMutexLocker lock(&Mutex);
        Requests << request;
        return Replies.value(request.Path(), HttpTestReply::Text("no such page", 404));
    }
};

namespace {

// One connection: reads one request, records it and answers it.
class Connection : public QObject {
public:
    // The socket is the parent, so deleting the socket after the disconnect deletes this object
    // with it.
    Connection(QTcpSocket* socket, HttpTestServer::Impl& server) : QObject(socket), m_socket(socket), m_server(server)
    {
        connect(socket, &QTcpSocket::readyRead, this, &Connection::Read);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void Read()
    {
        // Runs each time bytes arrive, and a request may come in pieces: the buffer keeps them,
        // and parsing starts afresh until headers and body are complete. Once a request was taken,
        // m_read keeps further bytes from starting a second answer.
        m_buffer += m_socket->readAll();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (m_read || end < 0)
            return;
        HttpTestRequest request;
        // Splitting at the line feed leaves a carriage return at each line's end, which the
        // trimming removes.
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // A line without a colon, or with nothing before it, is skipped. Of repeated headers
            // the last one stays.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unreadable length counts as 0, so the request is then complete at the blank
        // line.
        const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With the headers ending at 35, a length of 3 and
        // 42 bytes in the buffer, 42 - 35 - 4 = 3 and the body is complete; with 41 bytes it waits
        // for the next read.
        if (m_buffer.size() - end - 4 < length)
            return;
        request.Body = m_buffer.mid(end + 4, length);
        m_read = true;
        m_reply = m_server.ReplyFor(request);
        if (!m_reply.Silent)
            Later(&Connection::SendHead);
    }

    // The timer is bound to this object, so a step still waiting when the client disconnects is
    // dropped with it. The thread is not blocked meanwhile and other connections are served.
    void Later(void (Connection::*step)()) { QTimer::singleShot(m_reply.DelayMs, this, step); }

    void SendHead()
    {
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(m_reply.Status) + ' ' + ReasonPhrase(m_reply.Status) + "\r\n";
        for (const auto& [name, value] : m_reply.Headers)
            head += name + ": " + value + "\r\n";
        // With UntilClose neither length header is written, and the client takes the end of the
        // connection as the end of the body.
        if (m_reply.Length == HttpTestReply::TLength::Declared)
            head += "Content-Length: " + QByteArray::number(m_reply.Body.size()) + "\r\n";
        if (m_reply.Length == HttpTestReply::TLength::Chunked)
            head += "Transfer-Encoding: chunked\r\n";
        m_socket->write(head + "Connection: close\r\n\r\n");
        if (m_reply.Length != HttpTestReply::TLength::Chunked) {
            m_socket->write(m_reply.Body);
            // Closes only after the bytes still waiting have been written.
            m_socket->disconnectFromHost();
            return;
        }
        m_rest = m_reply.Body;
        SendChunk();
    }

    void SendChunk()
    {
        // A body of 10 bytes with a ChunkSize of 4 goes out as 4, 4 and 2 bytes, with the delay
        // between them.
        const qsizetype size =
            m_reply.ChunkSize > 0 ? std::min<qsizetype>(m_reply.ChunkSize, m_rest.size()) : m_rest.size();
        // The size is written in hexadecimal, 16 bytes as "10". An empty body must write no chunk
        // here, because a chunk of size 0 ends the body.
        if (size > 0)
            m_socket->write(QByteArray::number(size, 16) + "\r\n" + m_rest.left(size) + "\r\n");
        m_rest.remove(0, size);
        if (!m_rest.isEmpty()) {
            // Hands the chunk to the system before the delay starts, so that the client can see
            // the chunks arrive apart.
            m_socket->flush();
            Later(&Connection::SendChunk);
            return;
        }
        m_socket->write("0\r\n\r\n");
        m_socket->disconnectFromHost();
    }

    QTcpSocket* m_socket;
    HttpTestServer::Impl& m_server;
    QByteArray m_buffer;
    bool m_read = false;
    HttpTestReply m_reply;
    QByteArray m_rest;
};

// Listens on the server's thread; a TLS server starts the encryption of
// each connection before reading it.
class Listener : public QTcpServer {
public:
    explicit Listener(HttpTestServer::Impl& server) : m_server(server)
    {
        if (server.Kind == HttpTestServer::TKind::Https) {
            m_tls.setLocalCertificate(TestCertificate());
            // The key type given here must match the key in the file, or the key is null.
            m_tls.setPrivateKey(QSslKey(ReadTlsFile("test-key.pem"), QSsl::Ec));
            // Clients are not asked for a certificate.
            m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket = nullptr;
        if (m_server.Kind == HttpTestServer::TKind::Https) {
            auto* tls = new QSslSocket(this);
            tls->setSslConfiguration(m_tls);
            tls->setSocketDescriptor(descriptor);
            tls->startServerEncryption();
            // A failed handshake or a broken connection removes the socket, and its connection
            // object with it.
            connect(tls, &QSslSocket::errorOccurred, tls, &QObject::deleteLater);
            socket = tls;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        new Connection(socket, m_server);
    }

private:
    HttpTestServer::Impl& m_server;
    QSslConfiguration m_tls;
};

} // namespace

HttpTestServer::HttpTestServer(TKind kind) : d(std::make_unique<Impl>())
{
    d->Kind = kind;
    // Must happen before the call below, which runs on whatever thread Context belongs to.
    d->Context.moveToThread(&d->Thread);
    d->Thread.start();
    // The blocking call returns after the listener is up, so Port can be read here without the
    // lock. Port 0 lets the system choose a free port, and d->Port stays 0 when listening fails.
    QMetaObject::invokeMethod(
        &d->Context,
        [this] {
            d->Server = new Listener(*d);
            if (d->Server->listen(QHostAddress::LocalHost, 0))
                d->Port = d->Server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (d->Port == 0)
        ADD_FAILURE() << "the HTTP test server cannot listen";
}

HttpTestServer::~HttpTestServer()
{
    // The listener and its connections go on their own thread.
    QThread* here = QThread::currentThread();
    // Deleting the listener deletes its child sockets. Context is handed back to the calling
    // thread from its own thread, as Qt requires, so that it can be destroyed here once the worker
    // has ended. The thread must still be running for this call, hence quit comes after it.
    QMetaObject::invokeMethod(
        &d->Context,
        [this, here] {
            delete d->Server;
            d->Context.moveToThread(here);
        },
        Qt::BlockingQueuedConnection);
    d->Thread.quit();
    d->Thread.wait();
}

int HttpTestServer::Port() const
{
    return d->Port;
}

QString HttpTestServer::Url(const QString& target) const
{
    const QString scheme = d->Kind == TKind::Https ? QStringLiteral("https") : QStringLiteral("http");
    return scheme + QStringLiteral("://127.0.0.1:") + QString::number(d->Port) + target;
}

void HttpTestServer::Serve(const QByteArray& path, const HttpTestReply& reply)
{
    // A second reply for the same path replaces the first, from the next request on.
    QMutexLocker lock(&d->Mutex);
    d->Replies.insert(path, reply);
}

QList<HttpTestRequest> HttpTestServer::Requests() const
{
    QMutexLocker lock(&d->Mutex);
    return d->Requests;
}

QString HttpTestServer::RefusingUrl(const QString& target)
{
    // The temporary server lives until the address is built, then its destructor closes the port.
    return HttpTestServer().Url(target);
}

QSslCertificate TestCertificate()
{
    return QSslCertificate(ReadTlsFile("test-cert.pem"));
}

// The earlier configuration is saved before the change and put back whole, so nested objects must
// end in reverse order.
TrustTestCertificate::TrustTestCertificate() : m_previous(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration configuration = m_previous;
    configuration.addCaCertificate(TestCertificate());
    QSslConfiguration::setDefaultConfiguration(configuration);
}

TrustTestCertificate::~TrustTestCertificate()
{
    QSslConfiguration::setDefaultConfiguration(m_previous);
}
