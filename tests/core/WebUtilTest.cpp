/*
 * Runs GetUrlText and TWebRequest against test servers that give a prepared reply for each path. A
 * test registers its replies, sends a request and then looks at the body, the error text or the
 * requests the server recorded. ErrorOf turns a failure into its text and gives "(no error)" when
 * there was none. With the request class the order is SetSink if wanted, then Get or Post, then
 * Wait, which raises the failure. The last tests cover file names taken from addresses and service
 * addresses kept in the registry.
 */
#include "HttpTestServer.h"
#include "TestUtil.h"
#include "core/settings/URegistryUtil.h"
#include "core/web/UWebUtil.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <gtest/gtest.h>

namespace {

TEST(WebUtil, GetUrlTextGivesTheBodyOfA200AndNothingForOther2xxHoweverTheLengthIsTold)
{
    HttpTestServer server;
    HttpTestReply untilClose = HttpTestReply::Text("until close");
    // This reply states no length, so the closing of the connection marks the end of the body.
    untilClose.Length = HttpTestReply::TLength::UntilClose;
    // The 202 case carries the body "queued" and still gives an empty text without failing. The
    // UTF-8 literal is split before its last "e" because a hex escape takes in every hex digit
    // that follows, so \x9f would otherwise swallow the letter.
    const struct {
        const char* path;
        HttpTestReply reply;
        QString text;
    } cases[] = {
        {"/declared", HttpTestReply::Text("1.8"), QStringLiteral("1.8")},
        {"/chunked", HttpTestReply::Chunked("many small chunks", 3, 10), QStringLiteral("many small chunks")},
        {"/close", untilClose, QStringLiteral("until close")},
        {"/utf8",
         HttpTestReply::Text("Gr\xc3\xb6\xc3\x9f"
                             "e"),
         QStringLiteral(u"Größe")},
        {"/accepted", HttpTestReply::Text("queued", 202), QString()},
        {"/empty", HttpTestReply::Text("", 204), QString()},
        {"/moved", HttpTestReply::Redirect(QStringLiteral("/declared")), QStringLiteral("1.8")},
    };
    // The replies are registered before the first request, so the redirect from /moved finds
    // /declared.
    for (const auto& c : cases)
        server.Serve(c.path, c.reply);
    for (const auto& c : cases)
        EXPECT_EQ(GetUrlText(server.Url(QString::fromLatin1(c.path))), c.text) << c.path;
}

TEST(WebUtil, AStatusOutside2xxOrARefusedConnectionFailsWithItsTextAndTheAddress)
{
    HttpTestServer server;
    server.Serve("/broken", HttpTestReply::Text("trace", 500));
    const QString broken = server.Url(QStringLiteral("/broken"));
    // The error holds the address and the status line; the reply's body "trace" does not appear in
    // it.
    EXPECT_EQ(ErrorOf([&] { GetUrlText(broken); }),
              broken + QStringLiteral(": the server answered 500 Internal Server Error"));
    // Nothing is registered under /gone, which the server answers with 404.
    EXPECT_EQ(ErrorOf([&] { GetUrlText(server.Url(QStringLiteral("/gone"))); }),
              server.Url(QStringLiteral("/gone")) + QStringLiteral(": the server answered 404 Not Found"));

    // No connection means no status, so the text after the address describes the network error
    // instead.
    const QString closed = HttpTestServer::RefusingUrl(QStringLiteral("/versioncheck.php"));
    EXPECT_EQ(ErrorOf([&] { GetUrlText(closed); }), closed + QStringLiteral(": Connection refused"));
}

TEST(WebUtil, OnlyCompleteHttpAndHttpsAddressesAreRequested)
{
    // In turn: nothing at all, no scheme, no host, and two complete addresses with other schemes.
    for (const QString& address : {QString(), QStringLiteral("versioncheck.php"), QStringLiteral("http://"),
                                   QStringLiteral("ftp://127.0.0.1/file"), QStringLiteral("file:///etc/passwd")}) {
        TWebRequest request;
        request.Get(QUrl(address));
        // The request is finished as soon as Get returns, without a Wait, so the address is
        // refused before any exchange with a server.
        EXPECT_TRUE(request.IsFinished()) << address.toStdString();
        EXPECT_TRUE(request.Failed()) << address.toStdString();
    }
    // A well-formed address with another scheme and a text that is no full address get different
    // messages.
    EXPECT_EQ(ErrorOf([] { GetUrlText(QStringLiteral("file:///etc/passwd")); }),
              QStringLiteral("Only http:// and https:// addresses can be used: file:///etc/passwd"));
    EXPECT_EQ(ErrorOf([] { GetUrlText(QStringLiteral("versioncheck.php")); }),
              QStringLiteral("Invalid address: \"versioncheck.php\""));
}

TEST(WebUtil, ARequestFailsOnlyWhenNoDataCameForTheWholeIdleTime)
{
    // Shortens the idle limit to 400 ms, which the error below shows as 0.4 seconds.
    const IdleTimeoutScope timeout(400);
    HttpTestServer server;
    HttpTestReply silent;
    silent.Silent = true;
    server.Serve("/silent", silent);
    // Six chunks 150 ms apart: longer than the idle time in all, never idle that long.
    server.Serve("/slow", HttpTestReply::Chunked("abcdef", 1, 150));

    // The reply takes roughly 900 ms, over twice the limit. It succeeds because each chunk starts
    // the idle time anew; a limit on the total time would fail here.
    EXPECT_EQ(GetUrlText(server.Url(QStringLiteral("/slow"))), QStringLiteral("abcdef"));
    EXPECT_EQ(ErrorOf([&] { GetUrlText(server.Url(QStringLiteral("/silent"))); }),
              server.Url(QStringLiteral("/silent")) + QStringLiteral(": no data received for 0.4 seconds"));
}

TEST(WebUtil, ASinkReceivesTheBodyOfASuccessOnlyAndProgressIsReported)
{
    HttpTestServer server;
    server.Serve("/file.csv", HttpTestReply::Chunked("a,b\r\n1,2\r\n", 4, 0));
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    TWebRequest download;
    // The sink has to be in place before Get, so that the body goes there from its first chunk.
    download.SetSink(&sink);
    qint64 lastReceived = 0;
    QObject::connect(&download, &TWebRequest::Progress, [&](qint64 received, qint64) { lastReceived = received; });
    download.Get(QUrl(server.Url(QStringLiteral("/file.csv"))));
    download.Wait();
    EXPECT_EQ(sink.data(), QByteArray("a,b\r\n1,2\r\n"));
    // With a sink the request keeps no second copy of the body.
    EXPECT_TRUE(download.Body().isEmpty());
    // Two lines of five bytes each make 10, sent in chunks of 4, 4 and 2; the last report must
    // give the full count.
    EXPECT_EQ(lastReceived, 10);

    QBuffer errorSink;
    errorSink.open(QIODevice::WriteOnly);
    TWebRequest missing;
    missing.SetSink(&errorSink);
    missing.Get(QUrl(server.Url(QStringLiteral("/missing.csv"))));
    EXPECT_NE(ErrorOf([&] { missing.Wait(); }), QStringLiteral("(no error)"));
    // Nothing of a failed reply may reach the sink, where a caller could take an error page for
    // the wanted file.
    EXPECT_TRUE(errorSink.data().isEmpty());
}

TEST(WebUtil, AnUntrustedCertificateFailsATrustedOneWorksAndItsRedirectToHttpIsRefused)
{
    HttpTestServer tls(HttpTestServer::TKind::Https);
    HttpTestServer plain;
    tls.Serve("/versioncheck.php", HttpTestReply::Text("1.8"));
    tls.Serve("/downgrade", HttpTestReply::Redirect(plain.Url(QStringLiteral("/versioncheck.php"))));
    plain.Serve("/versioncheck.php", HttpTestReply::Text("1.9"));
    const QString url = tls.Url(QStringLiteral("/versioncheck.php"));

    // The comparison stops after the handshake text and leaves the rest of the message open.
    EXPECT_TRUE(ErrorOf([&] { GetUrlText(url); }).startsWith(url + QStringLiteral(": SSL handshake failed")))
        << ErrorOf([&] { GetUrlText(url); }).toStdString();
    // The handshake fails before the HTTP request is sent, so the server has recorded none.
    EXPECT_TRUE(tls.Requests().isEmpty());

    // Must come after the failing call above, which needs the certificate to be still untrusted.
    const TrustTestCertificate trust;
    EXPECT_EQ(GetUrlText(url), QStringLiteral("1.8"));
    const QString downgrade = tls.Url(QStringLiteral("/downgrade"));
    EXPECT_EQ(ErrorOf([&] { GetUrlText(downgrade); }), downgrade + QStringLiteral(": Insecure redirect"));
    // The plain server saw no request, so the redirect was refused before it was followed, not
    // after.
    EXPECT_TRUE(plain.Requests().isEmpty());
}

// 301, 302 and 303 would send a POST again as a GET without its body: the
// data would be lost while the answer looked like a success.
TEST(WebUtil, APostMovedBy301To303FailsUnsentAnd307Or308SendsItWholeToTheNewPlace)
{
    const struct {
        int status;
        bool resent;
    } cases[] = {{301, false}, {302, false}, {303, false}, {307, true}, {308, true}};
    for (const auto& c : cases) {
        // A new server for each status keeps the recorded requests of the cases apart, which the
        // counts below rely on.
        HttpTestServer server;
        server.Serve("/report", HttpTestReply::Redirect(QStringLiteral("/moved"), c.status));
        server.Serve("/moved", HttpTestReply::Text("<p>thanks</p>"));
        auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"msg\"");
        part.setBody("the whole report");
        body->append(part);
        TWebRequest request;
        const QString url = server.Url(QStringLiteral("/report"));
        // The form is handed over by move, so the test no longer owns it; the request needs it
        // again when a 307 or 308 makes it send the body twice.
        request.Post(QUrl(url), std::move(body));
        // The text is kept and judged later, because whether an error is right depends on the
        // status.
        const QString error = ErrorOf([&] { request.Wait(); });
        const QList<HttpTestRequest> requests = server.Requests();
        if (c.resent) {
            EXPECT_EQ(error, QStringLiteral("(no error)")) << c.status;
            EXPECT_EQ(request.Text(), QStringLiteral("<p>thanks</p>")) << c.status;
            // Stops the test here if the second request is missing, since the next lines index it.
            ASSERT_EQ(requests.size(), 2) << c.status;
            EXPECT_EQ(requests[1].Method, QByteArray("POST")) << c.status;
            EXPECT_TRUE(requests[1].Body.contains("the whole report")) << c.status;
        } else {
            // The arg call applies to the literal alone, so a percent sign in the address could
            // not be taken for a placeholder. The reason phrase after the number is left open.
            EXPECT_TRUE(error.startsWith(url + QStringLiteral(": the server answered %1 ").arg(c.status)))
                << error.toStdString();
            EXPECT_TRUE(request.Body().isEmpty()) << c.status;
            // One request means the redirect was not followed at all, not even as a GET.
            EXPECT_EQ(requests.size(), 1) << c.status;
        }
    }
}

TEST(WebUtil, ExtractUrlFileNameTakesTheTextAfterTheLastSlash)
{
    EXPECT_EQ(ExtractUrlFileName(QStringLiteral("https://example.com/data/orders.csv")), QStringLiteral("orders.csv"));
    // An address that ends in a slash names no file; a text without a slash is taken whole.
    EXPECT_EQ(ExtractUrlFileName(QStringLiteral("https://example.com/data/")), QString());
    EXPECT_EQ(ExtractUrlFileName(QStringLiteral("orders.csv")), QStringLiteral("orders.csv"));
}

TEST(WebUtil, AnUnsetServiceAddressFailsWithATextNamingItsSettingAndIsCreatedEmptyToBeFilledIn)
{
    // This needs the setting to be missing or empty, which is why the last line of the test
    // empties it again.
    const QString error = ErrorOf([] { WebServiceUrl(TWebService::VersionService); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("The address of the version service is not set: fill in the value "
                                                "VersionServiceUrl under Software\\Quillmar\\Lantrovex (")))
        << error.toStdString();
    EXPECT_EQ(ReadRegistryString(ProductRegistryKey(), QStringLiteral("VersionServiceUrl")), QString());

    // The blanks around the address are there on purpose: they must be gone from the URL built
    // below.
    WriteRegistryString(ProductRegistryKey(), QStringLiteral("VersionServiceUrl"),
                        QStringLiteral(" https://example.com/versioncheck.php "));
    // The pairs appear in the query in the order given, product before version.
    const QUrl url = WithQuery(WebServiceUrl(TWebService::VersionService),
                               {{QStringLiteral("product"), QStringLiteral("Lantrovex")},
                                {QStringLiteral("version"), QStringLiteral("1.0.0.261217")}});
    EXPECT_EQ(url.toString(),
              QStringLiteral("https://example.com/versioncheck.php?product=Lantrovex&version=1.0.0.261217"));
    WriteRegistryString(ProductRegistryKey(), QStringLiteral("VersionServiceUrl"), QString());
}

} // namespace
