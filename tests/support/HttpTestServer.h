#pragma once

#include "core/web/UWebUtil.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrlQuery>

#include <memory>
#include <utility>

// What the test server answers to one path.
struct HttpTestReply {
    int Status = 200;
    QByteArray Body;
    // Further header lines ("Location", "Content-Type").
    QList<std::pair<QByteArray, QByteArray>> Headers;
    // How the end of the body is told: its length in the header, chunked,
    // or by closing the connection.
    enum class TLength { Declared, Chunked, UntilClose };
    TLength Length = TLength::Declared;
    // Chunked: the body goes out in chunks of this many bytes (0: one chunk).
    int ChunkSize = 0;
    // The server waits this long before the answer and between chunks.
    int DelayMs = 0;
    // No answer at all; the connection stays open.
    bool Silent = false;

    static HttpTestReply Text(const QByteArray& body, int status = 200);
    // A 200 in chunks of that many bytes, each after the delay.
    static HttpTestReply Chunked(const QByteArray& body, int chunkSize, int delayMs);
    static HttpTestReply Redirect(const QString& location, int status = 302);
};

// One request as the server received it.
struct HttpTestRequest {
    QByteArray Method;
    // Path and query as sent.
    QByteArray Target;
    // Header names in lower case.
    QMap<QByteArray, QByteArray> Headers;
    QByteArray Body;

    QByteArray Path() const;
    QUrlQuery Query() const;
};

// An HTTP/1.1 server inside the test process, on 127.0.0.1 at a free port,
// running on a thread of its own so that a client waiting on the test's
// thread is answered. Serves the replies set per path (404 for any other
// path), one request a connection, and records every request. The HTTPS
// kind presents the self-signed test certificate of tests/support/tls.
class HttpTestServer {
public:
    enum class TKind { Http, Https };

    explicit HttpTestServer(TKind kind = TKind::Http);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" (or https) + the target ("/versioncheck.php").
    QString Url(const QString& target) const;
    // The reply for the path (without a query).
    void Serve(const QByteArray& path, const HttpTestReply& reply);
    QList<HttpTestRequest> Requests() const;

    // An http:// address on 127.0.0.1 where nothing listens any more.
    static QString RefusingUrl(const QString& target);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// The test certificate.
QSslCertificate TestCertificate();

// This process's requests trust the test certificate while it lives, as
// they would trust a certificate of the system's store.
class TrustTestCertificate {
public:
    TrustTestCertificate();
    ~TrustTestCertificate();
    TrustTestCertificate(const TrustTestCertificate&) = delete;
    TrustTestCertificate& operator=(const TrustTestCertificate&) = delete;

private:
    QSslConfiguration m_previous;
};

// Requests wait a shorter time for data while it lives (a test of a server
// that never answers); the wait before is restored afterwards.
class IdleTimeoutScope {
public:
    explicit IdleTimeoutScope(int ms) : m_previous(TWebRequest::IdleTimeoutMs) { TWebRequest::IdleTimeoutMs = ms; }
    ~IdleTimeoutScope() { TWebRequest::IdleTimeoutMs = m_previous; }
    IdleTimeoutScope(const IdleTimeoutScope&) = delete;
    IdleTimeoutScope& operator=(const IdleTimeoutScope&) = delete;

private:
    int m_previous;
};
