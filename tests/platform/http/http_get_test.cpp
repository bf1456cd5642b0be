// The request profiles on the wire, their failures, reply decoding, query
// encoding and extra trusted roots, against stand-ins on 127.0.0.1.
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "tests/support/proxy_environment.h"
#include "tests/support/stand_in_server.h"
#include "platform/browser/browser_identity.h"
#include "platform/http/ca_certificates.h"
#include "platform/http/http_fetch.h"
#include "platform/http/http_get.h"
#include "platform/http/query_encoding.h"
#include "platform/http/reply_decoding.h"

namespace {

TCannedReply okReply(const QByteArray &body)
{
    TCannedReply reply;
    reply.Body = body;
    return reply;
}

THttpRequestOptions fastSearchProfile()
{
    THttpRequestOptions options = HttpProfileOptions(THttpProfile::SearchPage);
    options.ReadTimeoutMs = 400;
    options.ExtraCaCertificates = TStandInServer::TestCertificates();
    return options;
}

TEST(HttpGet, EveryProfileSendsPlainHttp11GetWithTheUserAgentAndNoCompression)
{
    TStandInServer server([](const TRecordedRequest &) { return okReply("<html>fine</html>"); });
    ASSERT_TRUE(server.start());
    // This machine's own addresses never go through a proxy, not even one
    // the environment names.
    TScopedProxyEnvironment environment(TProxyVariables{{"http_proxy", "http://127.0.0.1:9"}});
    for (THttpProfile profile : {THttpProfile::SearchPage, THttpProfile::Popularity, THttpProfile::Notification}) {
        const THttpReply reply =
            HttpGet(QStringLiteral("http://%1/search?q=a%20b&x=1").arg(server.Authority()), HttpProfileOptions(profile));
        ASSERT_TRUE(reply.Ok) << reply.ErrorText.toStdString();
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Body, u"<html>fine</html>");
        const QByteArray head = server.Requests().last().Head;
        EXPECT_TRUE(head.startsWith("GET /search?q=a%20b&x=1 HTTP/1.1\r\n")) << head.constData();
        EXPECT_TRUE(head.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n")) << head.constData();
        EXPECT_TRUE(head.contains("\r\nAccept-Encoding: identity\r\n")) << head.constData();
        EXPECT_FALSE(head.toLower().contains("gzip"));
        EXPECT_FALSE(head.toLower().contains("cookie"));
    }
    EXPECT_EQ(server.Requests().size(), 3);
}

TEST(HttpGet, ProfilesCarryTheirTimeOutsAndRedirectRules)
{
    const THttpRequestOptions search = HttpProfileOptions(THttpProfile::SearchPage);
    const THttpRequestOptions popularity = HttpProfileOptions(THttpProfile::Popularity);
    const THttpRequestOptions notification = HttpProfileOptions(THttpProfile::Notification);
    EXPECT_EQ(search.ReadTimeoutMs, 5000);
    EXPECT_EQ(search.MaxRedirects, 15);
    EXPECT_EQ(popularity.ReadTimeoutMs, 10000);
    EXPECT_EQ(popularity.MaxRedirects, 0);
    EXPECT_EQ(notification.ReadTimeoutMs, 20000);
    EXPECT_EQ(notification.MaxRedirects, 0);
    EXPECT_EQ(HttpProfileOptions(THttpProfile::PageProbe).MaxRedirects, 20);
    EXPECT_EQ(HttpProfileOptions(THttpProfile::PageProbe).UserAgent, BrowserUserAgent().toUtf8());
}

TEST(HttpGet, SearchProfileFollowsRedirectsUpToFifteen)
{
    // "/hop/N" redirects to "/hop/N-1"; "/hop/0" answers.
    TStandInServer server([](const TRecordedRequest &request) {
        const int left = request.Target.mid(5).toInt();
        if (left == 0)
            return okReply("arrived");
        TCannedReply reply;
        reply.Status = 302;
        reply.Headers = {{"Location", "/hop/" + QByteArray::number(left - 1)}};
        return reply;
    });
    ASSERT_TRUE(server.start());
    const THttpReply fifteen = HttpGet(QStringLiteral("http://%1/hop/15").arg(server.Authority()), fastSearchProfile());
    ASSERT_TRUE(fifteen.Ok) << fifteen.ErrorText.toStdString() << server.Targets().join(u' ').toStdString();
    EXPECT_EQ(fifteen.Body, u"arrived");
    EXPECT_EQ(server.Requests().size(), 16);

    const THttpReply sixteen = HttpGet(QStringLiteral("http://%1/hop/16").arg(server.Authority()), fastSearchProfile());
    EXPECT_FALSE(sixteen.Ok);
    EXPECT_TRUE(sixteen.Body.isEmpty());
}

struct FailureCase {
    const char *name;
    TCannedReply reply;
    THttpProfile profile;
    bool tls;
    bool trustTestRoot;
    const char *errorContains;
};

class HttpGetFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpGetFailures, ComeBackAsErrorsWithinTheTimeOut)
{
    const FailureCase &c = GetParam();
    TStandInServer server([&c](const TRecordedRequest &) { return c.reply; }, c.tls);
    ASSERT_TRUE(server.start());
    THttpRequestOptions options = HttpProfileOptions(c.profile);
    options.ReadTimeoutMs = 400;
    if (c.trustTestRoot)
        options.ExtraCaCertificates = TStandInServer::TestCertificates();
    QElapsedTimer clock;
    clock.start();
    const THttpReply reply =
        HttpGet(QStringLiteral("%1://%2/page").arg(c.tls ? "https" : "http", server.Authority()), options);
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.Body.isEmpty());
    EXPECT_TRUE(reply.ErrorText.contains(QLatin1String(c.errorContains))) << reply.ErrorText.toStdString();
    EXPECT_LT(clock.elapsed(), 5000);
}

TCannedReply withStatus(int status, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    TCannedReply reply;
    reply.Status = status;
    reply.Headers = std::move(headers);
    reply.Body = "body";
    return reply;
}

TCannedReply silent()
{
    TCannedReply reply;
    reply.Silent = true;
    return reply;
}

TCannedReply streamed(qint64 bytes, bool withLength)
{
    TCannedReply reply;
    reply.StreamBytes = bytes;
    reply.StreamWithLength = withLength;
    return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpGetFailures,
    ::testing::Values(
        FailureCase{"ServerError", withStatus(500), THttpProfile::SearchPage, false, false, ""},
        FailureCase{"NotFound", withStatus(404), THttpProfile::Notification, false, false, ""},
        FailureCase{"RedirectNotFollowedForPopularity", withStatus(301, {{"Location", "/elsewhere"}}),
                    THttpProfile::Popularity, false, false, "redirect (HTTP 301)"},
        FailureCase{"RedirectNotFollowedForNotifications", withStatus(302, {{"Location", "/elsewhere"}}),
                    THttpProfile::Notification, false, false, "redirect (HTTP 302)"},
        FailureCase{"RedirectLoop", withStatus(302, {{"Location", "/page"}}), THttpProfile::SearchPage, false,
                    false, ""},
        FailureCase{"SilentServer", silent(), THttpProfile::SearchPage, false, false, "time-out"},
        FailureCase{"SilentTlsServer", silent(), THttpProfile::SearchPage, true, true, "time-out"},
        FailureCase{"FiftyMegabytesAnnounced", streamed(50LL << 20, true), THttpProfile::SearchPage, false, false,
                    "larger than"},
        FailureCase{"FiftyMegabytesUnannounced", streamed(50LL << 20, false), THttpProfile::SearchPage, false,
                    false, "larger than"},
        FailureCase{"UntrustedCertificate", okReply("secret"), THttpProfile::SearchPage, true, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpGet, RefusedConnectionIsAnError)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close(); // nothing listens there now
    const THttpReply reply = HttpGet(QStringLiteral("http://127.0.0.1:%1/").arg(port), fastSearchProfile());
    EXPECT_FALSE(reply.Ok);
    EXPECT_FALSE(reply.ErrorText.isEmpty());
}

TEST(HttpGet, GoesThroughTheEnvironmentsProxyUnlessNoProxyOrTheSettingSaysOtherwise)
{
    // The stand-in proxy answers whatever it is asked; a proxied request
    // names the whole address.
    TStandInServer proxy([](const TRecordedRequest &) { return okReply("from the proxy"); });
    TStandInServer origin([](const TRecordedRequest &) { return okReply("from the origin"); });
    TStandInServer wrongProxy([](const TRecordedRequest &) { return okReply("from the wrong proxy"); });
    ASSERT_TRUE(proxy.start() && origin.start() && wrongProxy.start());
    const QByteArray proxyAddress = "http://" + proxy.Authority().toLatin1();
    const QByteArray wrongAddress = "http://" + wrongProxy.Authority().toLatin1();
    // Reached only through a proxy: the name does not resolve.
    const QString unresolvable = u"http://pagewright.invalid/page?q=1"_qs;
    // 0.0.0.0 reaches this machine's own listeners (Linux), yet it is no
    // loopback name: only no_proxy or the setting keep it from the proxy.
    const QString origin0 = QStringLiteral("http://0.0.0.0:%1/page").arg(origin.serverPort());

    struct Case {
        const char *what;
        TProxyVariables environment;
        QString setting;
        QString url;
        const char *body;
        QString proxied; // the target the proxy got; empty: it got nothing
    };
    const Case cases[] = {
        {"http_proxy", {{"http_proxy", proxyAddress}}, {}, unresolvable, "from the proxy", unresolvable},
        {"HTTP_PROXY", {{"HTTP_PROXY", proxyAddress}}, {}, origin0, "from the proxy", origin0},
        {"no_proxy names the host", {{"http_proxy", proxyAddress}, {"no_proxy", "example.test,0.0.0.0"}}, {}, origin0,
         "from the origin", {}},
        {"the setting says none", {{"http_proxy", proxyAddress}}, u"none"_qs, origin0, "from the origin", {}},
        {"the setting's address wins", {{"http_proxy", wrongAddress}, {"no_proxy", "pagewright.invalid"}},
         proxy.Authority(), unresolvable, "from the proxy", unresolvable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TScopedProxyEnvironment environment(c.environment);
        const qsizetype before = proxy.Requests().size();
        THttpRequestOptions options = fastSearchProfile();
        options.Proxy = c.setting;
        const THttpReply reply = HttpGet(c.url, options);
        ASSERT_TRUE(reply.Ok) << reply.ErrorText.toStdString();
        EXPECT_EQ(reply.Body, QString::fromLatin1(c.body));
        if (c.proxied.isEmpty()) {
            EXPECT_EQ(proxy.Requests().size(), before);
        } else {
            ASSERT_EQ(proxy.Requests().size(), before + 1);
            EXPECT_TRUE(proxy.Requests().last().Head.startsWith("GET " + c.proxied.toLatin1() + " HTTP/1.1\r\n"))
                << proxy.Requests().last().Head.constData();
        }
    }
    EXPECT_TRUE(wrongProxy.Requests().isEmpty());
}

TEST(HttpGet, AProxyThatCannotBeReachedIsNamedWithoutItsCredentials)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    TScopedProxyEnvironment environment(
        TProxyVariables{{"http_proxy", "http://alice:s3cret@127.0.0.1:" + QByteArray::number(port)}});
    const THttpReply reply = HttpGet(u"http://pagewright.invalid/"_qs, fastSearchProfile());
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.ErrorText.contains(QStringLiteral("proxy http://127.0.0.1:%1").arg(port)))
        << reply.ErrorText.toStdString();
    EXPECT_FALSE(reply.ErrorText.contains(u"s3cret")) << reply.ErrorText.toStdString();
}

TEST(HttpGet, ARedirectFromHttpsToPlainHttpIsNeverFollowed)
{
    TStandInServer plain([](const TRecordedRequest &) { return okReply("unencrypted"); });
    ASSERT_TRUE(plain.start());
    TStandInServer secure(
        [&secure, &plain](const TRecordedRequest &request) {
            TCannedReply reply = withStatus(302, {{"Location", "https://" + secure.Authority().toLatin1() + "/next"}});
            if (request.Target == "/next")
                reply = withStatus(301, {{"Location", "http://" + plain.Authority().toLatin1() + "/page"}});
            return reply;
        },
        true);
    ASSERT_TRUE(secure.start());
    const QString start = QStringLiteral("https://%1/start").arg(secure.Authority());

    const THttpReply reply = HttpGet(start, fastSearchProfile());
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.ErrorText.contains(u"from https to plain http not followed")) << reply.ErrorText.toStdString();

    // The asynchronous form: the chain hop by hop, ending at the refused one.
    THttpFetch fetch(fastSearchProfile());
    bool finished = false;
    QObject::connect(&fetch, &THttpFetch::Finished, [&finished] { finished = true; });
    fetch.Start(QUrl(start), THttpRead::HeadersOnly);
    ASSERT_TRUE(WaitUntil([&finished] { return finished; }, 5000));
    const THttpAnswer &answer = fetch.Answer();
    ASSERT_EQ(answer.Redirects.size(), 1);
    EXPECT_EQ(answer.Redirects[0].Url, QUrl(start));
    EXPECT_EQ(answer.Redirects[0].Status, 302);
    EXPECT_TRUE(answer.Received);
    EXPECT_EQ(answer.Status, 301);
    EXPECT_EQ(answer.FinalUrl, QUrl(QStringLiteral("https://%1/next").arg(secure.Authority())));
    EXPECT_EQ(answer.Stopped, THttpRedirectStop::HttpsToHttp);
    EXPECT_TRUE(answer.Error.contains(u"from https to plain http")) << answer.Error.toStdString();
    EXPECT_TRUE(plain.Requests().isEmpty());
}

TEST(HttpFetch, MayBeDeletedByTheHandlerOfItsEnd)
{
    TStandInServer server([](const TRecordedRequest &) { return okReply("fine"); });
    ASSERT_TRUE(server.start());
    for (THttpRead read : {THttpRead::HeadersOnly, THttpRead::Body, THttpRead::BodyUpToCap}) {
        auto *fetch = new THttpFetch(fastSearchProfile());
        int status = 0;
        QObject::connect(fetch, &THttpFetch::Finished, [fetch, &status] {
            status = fetch->Answer().Status;
            delete fetch;
        });
        fetch->Start(QUrl(QStringLiteral("http://%1/").arg(server.Authority())), read);
        EXPECT_TRUE(WaitUntil([&status] { return status != 0; }, 5000));
        EXPECT_EQ(status, 200);
    }
}

TEST(HttpFetch, ASharedClientCarriesNoCookiesAndOutlivesFetchesDeletedUnderWay)
{
    TStandInServer server([](const TRecordedRequest &request) {
        TCannedReply reply = okReply("fine");
        if (request.Target == "/set")
            reply.Headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=secret; Path=/")));
        if (request.Target == "/silent")
            reply.Silent = true;
        return reply;
    });
    ASSERT_TRUE(server.start());
    const std::unique_ptr<QNetworkAccessManager> client = THttpFetch::NewSharedClient();
    const auto fetch = [&](const char *path) {
        THttpFetch fetch(fastSearchProfile(), client.get());
        bool finished = false;
        QObject::connect(&fetch, &THttpFetch::Finished, [&finished] { finished = true; });
        fetch.Start(QUrl(QStringLiteral("http://%1%2").arg(server.Authority(), QLatin1String(path))));
        EXPECT_TRUE(WaitUntil([&finished] { return finished; }, 5000)) << path;
        return fetch.Answer().Status;
    };

    EXPECT_EQ(fetch("/set"), 200);
    // Dropped while nothing has come: the request stops and nothing is reported.
    {
        THttpFetch abandoned(fastSearchProfile(), client.get());
        bool finished = false;
        QObject::connect(&abandoned, &THttpFetch::Finished, [&finished] { finished = true; });
        abandoned.Start(QUrl(QStringLiteral("http://%1/silent").arg(server.Authority())));
        WaitUntil([&server] { return server.Targets().contains(u"/silent"_qs); }, 5000);
        EXPECT_FALSE(finished);
    }
    EXPECT_EQ(fetch("/after"), 200);
    ASSERT_EQ(server.Targets(), (QStringList{u"/set"_qs, u"/silent"_qs, u"/after"_qs}));
    EXPECT_FALSE(server.Requests().last().Head.toLower().contains("cookie"));
}

TEST(HttpGet, NonHttpAddressesAreRefusedWithoutARequest)
{
    for (const char *address : {"file:///etc/passwd", "ftp://127.0.0.1/", "not an address", ""})
        EXPECT_FALSE(HttpGet(QString::fromLatin1(address), fastSearchProfile()).Ok) << address;
}

TEST(HttpGet, TlsWithTheTrustedTestRootSucceeds)
{
    TStandInServer server([](const TRecordedRequest &) { return okReply("over tls"); }, true);
    ASSERT_TRUE(server.start());
    const THttpReply reply = HttpGet(QStringLiteral("https://%1/x").arg(server.Authority()), fastSearchProfile());
    ASSERT_TRUE(reply.Ok) << reply.ErrorText.toStdString();
    EXPECT_EQ(reply.Body, u"over tls");
}

TEST(HttpGet, ReplyIsDecodedByItsDeclaredCharacterSet)
{
    TStandInServer server([](const TRecordedRequest &) {
        TCannedReply reply;
        reply.Headers = {{"Content-Type", "text/html; charset=\"KOI8-R\""}};
        reply.Body = "\xF0\xD2\xC9\xD7\xC5\xD4"; // "Привет"
        return reply;
    });
    ASSERT_TRUE(server.start());
    const THttpReply reply = HttpGet(QStringLiteral("http://%1/").arg(server.Authority()), fastSearchProfile());
    ASSERT_TRUE(reply.Ok);
    EXPECT_EQ(reply.Body, QStringLiteral(u"Привет"));
}

TEST(ReplyDecoding, CharsetsAndFallbacks)
{
    struct Case {
        QByteArray contentType;
        QByteArray body;
        QString expected;
    };
    const Case cases[] = {
        {"text/html; charset=utf-8", "caf\xC3\xA9", QStringLiteral(u"café")},
        {"text/html;charset=ISO-8859-1", "\x93" "caf\xE9\x94", QStringLiteral(u"“café”")}, // read as Windows-1252
        {"text/html; charset=windows-1252", "\x80", QStringLiteral(u"€")},
        {"text/html; charset=windows-1251", "\xCF\xF0\xE8", QStringLiteral(u"При")},
        {"text/html; charset=shift_jis", "\x93\xFA\x96\x7B", QStringLiteral(u"日本")},
        {"text/html", "caf\xC3\xA9 \xE9t\xE9", QStringLiteral(u"café été")},        // none: UTF-8, else 1252
        {"text/html; charset=no-such-set", "caf\xC3\xA9", QStringLiteral(u"café")}, // unknown: same fallback
        {"", "plain", QStringLiteral("plain")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeReplyBody(c.body, c.contentType), c.expected) << c.contentType.constData();
    EXPECT_EQ(CharsetFromContentType("text/html; Charset = \"UTF-8\" ; x=y"), QByteArray("utf-8"));
}

TEST(QueryEncoding, EncodesWhatCannotStandInAUrlAndKeepsTheRest)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("\"seo tool\""), QStringLiteral("%22seo%20tool%22")},
        {QStringLiteral("grüße"), QStringLiteral("gr%C3%BC%C3%9Fe")},
        {QStringLiteral("100%"), QStringLiteral("100%25")},
        {QStringLiteral("%2Fkeep %zz %4"), QStringLiteral("%2Fkeep%20%25zz%20%254")},
        {QStringLiteral("*<>#{}|\\^[]`"), QStringLiteral("%2A%3C%3E%23%7B%7D%7C%5C%5E%5B%5D%60")},
        {QStringLiteral("a&b+c=d?e/f:g;h@i~j!k'l(m)n,o$p-q_r.s"), QStringLiteral("a&b+c=d?e/f:g;h@i~j!k'l(m)n,o$p-q_r.s")},
        {QStringLiteral("tab\there\x7F"), QStringLiteral("tab%09here%7F")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(EncodeQueryText(text), expected) << text.toStdString();
}

TEST(CaCertificates, LoadsPemAndRejectsWhatIsNotOne)
{
    QList<QSslCertificate> certificates;
    QString error;
    EXPECT_TRUE(LoadCaCertificates(QStringLiteral(PW_TEST_DATA_DIR "/test-only-standin.crt"), certificates, error));
    EXPECT_EQ(certificates.size(), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(LoadCaCertificates(dir.filePath(QStringLiteral("missing.pem")), certificates, error));
    EXPECT_TRUE(error.contains(QLatin1String("cannot read")));
    QFile notPem(dir.filePath(QStringLiteral("not.pem")));
    ASSERT_TRUE(notPem.open(QIODevice::WriteOnly));
    notPem.write("hello\n");
    notPem.close();
    EXPECT_FALSE(LoadCaCertificates(notPem.fileName(), certificates, error));
    EXPECT_TRUE(error.contains(QLatin1String("no PEM certificate")));
    EXPECT_EQ(certificates.size(), 1);
}

} // namespace
