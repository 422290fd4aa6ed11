/*
 * Runs single HTTP requests on Qt's network classes and reads the settings that hold the service
 * addresses. Get and Post both go through Start, which checks the address, connects the reply's
 * signals and starts the idle timer. Receive collects the body as it arrives, and ReplyFinished
 * works out the result. An error text in m_error marks failure: Stop stores it and aborts the
 * reply, whose finished signal then leads to ReplyFinished. Wait turns the end of a request into a
 * plain return or an exception.
 */
#include "core/web/UWebUtil.h"

#include "core/settings/URegistryUtil.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

int TWebRequest::IdleTimeoutMs = 60000;

TWebRequest::TWebRequest(QObject* parent) : QObject(parent) {}

TWebRequest::~TWebRequest()
{
    // A request dropped before its end says nothing more.
    if (m_reply) {
        // Disconnected first, because abort() can emit finished at once and would call
        // ReplyFinished on an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TWebRequest::Get(const QUrl& url)
{
    m_posting = false;
    Start(url, [](QNetworkAccessManager& manager, const QNetworkRequest& request) { return manager.get(request); });
}

void TWebRequest::Post(const QUrl& url, std::unique_ptr<QHttpMultiPart> body)
{
    m_posting = true;
    Start(url, [&body](QNetworkAccessManager& manager, const QNetworkRequest& request) {
        QNetworkReply* reply = manager.post(request, body.get());
        // The upload goes on after this function has returned, so the body must live as long as
        // the reply. The unique_ptr gives it up only once post() has returned.
        body.release()->setParent(reply);
        return reply;
    });
}

void TWebRequest::Start(const QUrl& url, const TSend& send)
{
    m_url = url;
    try {
        // A refused address is turned into a failed request, so the caller finds it in ErrorText()
        // just as it finds a network error.
        CheckWebUrl(url);
    } catch (const Exception& e) {
        Fail(e.Message());
        return;
    }
    m_manager = std::make_unique<QNetworkAccessManager>();
    // Each redirect is looked at first (Redirected).
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_current = url;
    m_idle = new QTimer(this);
    // Single shot, but started again by every sign of progress, so it measures silence and not the
    // length of the whole request.
    m_idle->setSingleShot(true);
    m_idle->setInterval(IdleTimeoutMs);
    connect(m_idle, &QTimer::timeout, this, &TWebRequest::TimedOut);

    m_reply = send(*m_manager, QNetworkRequest(url));
    // Copied while the reply exists, because ReplyFinished lets go of it and ResponseHeader may be
    // asked later.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { m_headers = m_reply->rawHeaderPairs(); });
    connect(m_reply, &QNetworkReply::readyRead, this, &TWebRequest::Receive);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_idle->start();
        emit Progress(received, total);
    });
    // Sending counts as activity too: a long upload may get no answer data until its last byte is
    // out.
    connect(m_reply, &QNetworkReply::uploadProgress, m_idle, qOverload<>(&QTimer::start));
    connect(m_reply, &QNetworkReply::redirected, this, &TWebRequest::Redirected);
    connect(m_reply, &QNetworkReply::finished, this, &TWebRequest::ReplyFinished);
    m_idle->start();
}

static bool IsSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

static int StatusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void TWebRequest::Redirected(const QUrl& target)
{
    const int status = StatusOf(*m_reply);
    const QString where = m_url.toDisplayString() + QStringLiteral(": ");
    if (m_posting && status >= 301 && status <= 303) {
        // These send the request again as a GET without its body: what was
        // posted would be lost while the answer looked like a success.
        const QString reason =
            QString::fromUtf8(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        Stop(where + QStringLiteral("the server answered %1 %2, a move to %3 that would drop the data sent")
                         .arg(QString::number(status), reason, target.toDisplayString()));
        return;
    }
    // Compared with the latest hop, not the first address: a request that went from http to https
    // and is then sent to http is refused. A move from https to some other scheme is also a
    // downgrade, but the address check below reports it first.
    const bool downgrade = m_current.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
                           target.scheme().compare(u"https", Qt::CaseInsensitive) != 0;
    try {
        CheckWebUrl(target);
    } catch (const Exception& e) {
        Stop(where + e.Message());
        return;
    }
    if (downgrade) {
        Stop(where + QStringLiteral("Insecure redirect"));
        return;
    }
    // 307 and 308 send the same request, body included, to the new place.
    m_current = target;
    // Under the user-verified policy the reply goes to the target only after this signal, so the
    // returns above leave the target unvisited.
    emit m_reply->redirectAllowed();
}

void TWebRequest::Stop(const QString& reason)
{
    // Stored before abort(), which can run ReplyFinished before it returns; that method keeps a
    // text already present instead of the reply's own message about the abort.
    m_error = reason;
    if (m_reply)
        m_reply->abort();
}

void TWebRequest::Receive()
{
    m_idle->start();
    const QByteArray data = m_reply->readAll();
    // The body of an error answer is no download.
    if (data.isEmpty() || !IsSuccessStatus(StatusOf(*m_reply)))
        return;
    if (!m_sink) {
        m_body += data;
    } else if (m_sink->write(data) != data.size()) {
        // The device took fewer bytes than it was given. Its reason is stored before the abort for
        // the same cause as in Stop.
        const QString reason = m_sink->errorString();
        m_error = m_url.toDisplayString() + QStringLiteral(": the received data cannot be written: ") + reason;
        m_reply->abort();
    }
}

void TWebRequest::ReplyFinished()
{
    m_idle->stop();
    // Takes the bytes still waiting in the reply. A failed write in this call sets m_error as
    // well, which is why the error is tested again below.
    if (m_error.isEmpty())
        Receive();
    m_status = StatusOf(*m_reply);
    const QString where = m_url.toDisplayString() + QStringLiteral(": ");
    // True when the server's status explains the failure better than Qt's error text: 404 gives
    // "the server answered 404 Not Found". Status 0 means no answer came. A 3xx is left out so
    // that a transport error, such as too many redirects, is told in its own words; without such
    // an error it is reported by its status after all.
    const bool answered = m_status != 0 && !IsSuccessStatus(m_status) && (m_status < 300 || m_status > 399);
    if (!m_error.isEmpty()) {
        // Timed out or not written: that is the reason, not the abort.
    } else if (answered || (m_reply->error() == QNetworkReply::NoError && !IsSuccessStatus(m_status))) {
        const QString reason =
            QString::fromUtf8(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        m_error = where + QStringLiteral("the server answered %1 %2").arg(m_status).arg(reason).trimmed();
    } else if (m_reply->error() != QNetworkReply::NoError) {
        m_error = where + m_reply->errorString();
    }
    // Not deleted directly, because this slot runs inside a signal of the reply.
    m_reply->deleteLater();
    m_reply = nullptr;
    // Error, status and body are settled before the signal, since its receivers read them.
    m_finished = true;
    emit Finished();
}

void TWebRequest::Fail(const QString& text)
{
    // For a request that never got a reply: no finished signal will come, so the end is announced
    // here.
    m_error = text;
    m_finished = true;
    emit Finished();
}

void TWebRequest::TimedOut()
{
    // The division by 1000.0 keeps fractions: 60000 is shown as "60", 1500 as "1.5".
    Stop(m_url.toDisplayString() +
         QStringLiteral(": no data received for %1 seconds").arg(QString::number(IdleTimeoutMs / 1000.0)));
}

void TWebRequest::Abort(const QString& reason)
{
    if (!m_finished)
        Stop(reason);
}

QByteArray TWebRequest::ResponseHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QString TWebRequest::Text() const
{
    return m_status == 200 ? QString::fromUtf8(m_body) : QString();
}

void TWebRequest::Wait()
{
    // A refused address has already emitted Finished inside Get or Post; a loop entered after that
    // would wait for a signal that never comes.
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &TWebRequest::Finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (Failed())
        throw Exception(m_error);
}

void CheckWebUrl(const QUrl& url)
{
    const QString invalid = QStringLiteral("Invalid address: \"%1\"").arg(url.toString());
    // A text without a scheme, such as "example.org/x", is relative and ends here.
    if (!url.isValid() || url.isRelative())
        throw Exception(invalid);
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        throw Exception(QStringLiteral("Only http:// and https:// addresses can be used: %1").arg(url.toString()));
    if (url.host().isEmpty())
        throw Exception(invalid);
}

QString GetUrlText(const QUrl& url)
{
    TWebRequest request;
    request.Get(url);
    request.Wait();
    return request.Text();
}

QString GetUrlText(const QString& url)
{
    return GetUrlText(QUrl(url.trimmed()));
}

QString ExtractUrlFileName(const QString& url)
{
    // Without a "/" lastIndexOf gives -1, so the copy starts at 0. "a/b.zip" gives "b.zip", and a
    // text ending in "/" gives an empty name.
    return url.mid(url.lastIndexOf(u'/') + 1);
}

namespace {

struct TServiceSetting {
    const char16_t* Name;
    const char16_t* Description;
};

TServiceSetting SettingOf(TWebService service)
{
    switch (service) {
    case TWebService::ReportService: return {u"ReportServiceUrl", u"report service"};
    case TWebService::VersionService: return {u"VersionServiceUrl", u"version service"};
    case TWebService::ProductPage: return {u"ProductPageUrl", u"product page"};
    case TWebService::UpdateNewsPage: return {u"UpdateNewsUrl", u"update news page"};
    }
    return {u"", u""};
}

} // namespace

QString WebServiceSettingName(TWebService service)
{
    return QString::fromUtf16(SettingOf(service).Name);
}

QString WebServiceAddress(TWebService service)
{
    return ReadRegistryString(ProductRegistryKey(), WebServiceSettingName(service)).trimmed();
}

QUrl WebServiceUrl(TWebService service)
{
    const QString address = WebServiceAddress(service);
    if (address.isEmpty())
        throw Exception(QStringLiteral("The address of the %1 is not set: fill in the value %2 under %3 (%4).")
                            .arg(QString::fromUtf16(SettingOf(service).Description), WebServiceSettingName(service),
                                 ProductRegistryKey(), Registry::StorageFileName(ProductRegistryKey())));
    // Only emptiness is tested here; a malformed address is refused by CheckWebUrl when a request
    // starts.
    return QUrl(address);
}

QUrl WithQuery(QUrl url, const QList<std::pair<QString, QString>>& items)
{
    QUrlQuery query(url);
    for (const auto& [name, value] : items)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    // Starting from the address's own query keeps its items. The values were encoded beforehand
    // because QUrlQuery expects that: "a&b" goes in as "a%26b" and cannot split the query. Names
    // are added as given.
    url.setQuery(query);
    return url;
}
