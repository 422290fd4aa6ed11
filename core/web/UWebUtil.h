#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkRequest;
class QTimer;

// One HTTP request, the only way the program speaks HTTP: the update check,
// the error report and downloads all go through it. Only http:// and
// https:// addresses are taken; certificates are always verified against
// the system's trusted ones; a redirect is followed only when it is not
// less safe than the address it comes from (never from https:// to
// http://), and a POST only when the redirect sends it whole (307, 308):
// 301, 302 and 303, which would repeat it as a GET without its body, fail;
// a request that receives no data for IdleTimeoutMs fails. A transport
// error, or a status outside 2xx, fails with its text.
//
// It runs on the thread that starts it, without a thread of its own: the
// caller either waits in Wait() (the events of the thread go on) or takes
// the Finished signal. Deleting it drops the request.
class TWebRequest : public QObject {
    Q_OBJECT
public:
    // 60 seconds; tests shorten it.
    static int IdleTimeoutMs;

    explicit TWebRequest(QObject* parent = nullptr);
    ~TWebRequest() override;

    // Received body bytes go to the device (opened for writing, not owned)
    // instead of Body(). Set before the start.
    void SetSink(QIODevice* sink) { m_sink = sink; }

    // Start the request. A refused address fails at once: Finished is then
    // emitted before these return.
    void Get(const QUrl& url);
    // A multipart/form-data POST; the request takes the body.
    void Post(const QUrl& url, std::unique_ptr<QHttpMultiPart> body);

    bool IsFinished() const { return m_finished; }
    bool Failed() const { return !m_error.isEmpty(); }
    // The reason of a failure; empty on success.
    const QString& ErrorText() const { return m_error; }
    // The HTTP status of the last answer; 0 when none came.
    int Status() const { return m_status; }
    const QByteArray& Body() const { return m_body; }
    // A header of the last answer ("Transfer-Encoding", any case); empty
    // when it has none. Known from the first Progress on.
    QByteArray ResponseHeader(const QByteArray& name) const;
    // The body as UTF-8 text for status 200, an empty text for any other.
    QString Text() const;

    // Waits until the request is finished; raises its error text on failure.
    void Wait();
    // Drops a request that has not finished: it fails with the reason and
    // Finished is emitted.
    void Abort(const QString& reason);

signals:
    void Progress(qint64 received, qint64 total);
    void Finished();

private:
    using TSend = std::function<QNetworkReply*(QNetworkAccessManager&, const QNetworkRequest&)>;
    void Start(const QUrl& url, const TSend& send);
    void Redirected(const QUrl& target);
    void Receive();
    void ReplyFinished();
    // Fails with the reason and drops the reply (its end follows).
    void Stop(const QString& reason);
    void Fail(const QString& text);
    void TimedOut();

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    QPointer<QIODevice> m_sink;
    QTimer* m_idle = nullptr;
    QUrl m_url;
    // Where the request goes after the redirects so far.
    QUrl m_current;
    bool m_posting = false;
    QByteArray m_body;
    QList<QNetworkReply::RawHeaderPair> m_headers;
    QString m_error;
    int m_status = 0;
    bool m_finished = false;
};

// Raises when the address is not a complete http:// or https:// address.
void CheckWebUrl(const QUrl& url);

// An HTTP GET: the body as UTF-8 text for status 200, an empty text for any
// other 2xx status; a failure raises its text.
QString GetUrlText(const QString& url);
QString GetUrlText(const QUrl& url);
// The text after the last "/", the whole text when it holds none.
QString ExtractUrlFileName(const QString& url);

// The maker's services. Their addresses are settings under the product key,
// empty until an administrator fills them in.
enum class TWebService { ReportService, VersionService, ProductPage, UpdateNewsPage };

// The value name of the setting ("ReportServiceUrl").
QString WebServiceSettingName(TWebService service);
// The address as the setting holds it, trimmed; may be empty. Reading a
// missing value creates it empty, so it is there to be filled in.
QString WebServiceAddress(TWebService service);
// The address to send to; raises a text naming the service and its setting
// when it is empty.
QUrl WebServiceUrl(TWebService service);
// The address with the query keys added.
QUrl WithQuery(QUrl url, const QList<std::pair<QString, QString>>& items);
