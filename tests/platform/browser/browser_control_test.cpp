// The browser control against pages served on 127.0.0.1.
#include "platform/browser/browser_control.h"
#include "platform/browser/browser_identity.h"
#include "platform/browser/devtools_pipe.h"
#include "tests/support/browser_test_support.h"
#include "tests/support/local_http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <set>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Returns one JSON string, so Texts reads title and body text from a single script result. A page
// without a body gives an empty body string.
const QString kTextScript = QStringLiteral(
    "JSON.stringify({title: document.title, body: document.body ? document.body.innerText : ''})");

// Server is declared before Browser, so the browser is destroyed first while the local server can
// still answer it.
class BrowserControlTest : public testing::Test {
protected:
    // When the script gives no value, the failure is recorded and the empty QVariant yields an
    // empty JSON object. Later lookups then read as empty strings.
    QJsonObject Texts()
    {
        const auto value = RunScriptAndWait(Browser, kTextScript);
        EXPECT_TRUE(value.has_value());
        return QJsonDocument::fromJson(value.value_or(QVariant()).toString().toUtf8()).object();
    }

    TLocalHttpServer Server;
    TBrowserControl Browser;
};

// A free port on 127.0.0.1 that nobody listens on.
quint16 RefusingPort()
{
    // Listening on port zero lets the system pick a free port. The probe is closed when it goes
    // out of scope on return.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The page's own script would replace both title and body, so seeing the served title and text
// afterwards shows that scripts did not run.
TEST_F(BrowserControlTest, LoadsPageWithItsScriptsOffAndReportsEventsInOrder)
{
    Server.Serve("/page.html",
                 "<html><head><title>Blue widgets</title></head><body><h1>Widgets</h1><p>Plain text.</p>"
                 "<script>document.title = 'rewritten'; document.body.innerHTML = 'SCRIPT RAN';</script>"
                 "</body></html>");
    QStringList events;
    QObject::connect(&Browser, &TBrowserControl::DownloadBegin, [&] { events << "begin"; });
    QObject::connect(&Browser, &TBrowserControl::NavigateComplete, [&](const QUrl &) { events << "navigated"; });
    QObject::connect(&Browser, &TBrowserControl::DocumentComplete, [&](const QUrl &, bool) { events << "document"; });
    QObject::connect(&Browser, &TBrowserControl::DownloadComplete, [&] { events << "end"; });

    const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); });

    ASSERT_TRUE(outcome.Completed);
    EXPECT_TRUE(outcome.Ok);
    EXPECT_FALSE(Browser.LastLoadFailed());
    EXPECT_EQ(events, QStringList({"begin", "navigated", "document", "end"}));
    EXPECT_EQ(Browser.LocationURL(), Server.Url("/page.html"));
    EXPECT_EQ(ReadyStateAndWait(Browser), "complete");
    const QJsonObject texts = Texts();
    EXPECT_EQ(texts["title"].toString(), "Blue widgets");
    // innerText separates the heading from the paragraph with a blank line, hence the two
    // newlines.
    EXPECT_EQ(texts["body"].toString(), "Widgets\n\nPlain text.");

    std::optional<QString> html;
    // DocumentHtml answers through the callback later, so the test waits until the optional is
    // filled.
    Browser.DocumentHtml([&html](const QString &markup) { html = markup; });
    ASSERT_TRUE(WaitUntil([&] { return html.has_value(); }));
    EXPECT_TRUE(html->contains("<h1>Widgets</h1>"));

    // LastRequestFor gives null for a path never asked for, so it is checked before its headers
    // are read. Header names are looked up in lower case.
    const TRecordedRequest *request = Server.LastRequestFor("/page.html");
    ASSERT_NE(request, nullptr);
    // The server saw the same user agent string that BrowserUserAgent reports.
    EXPECT_EQ(request->Headers.value("user-agent"), "Pagewright (https://pagewright.app)");
    EXPECT_EQ(BrowserUserAgent(), "Pagewright (https://pagewright.app)");
}

TEST_F(BrowserControlTest, NavigatesToLocalPathsAndFileAddressesWithFragments)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The space in the name checks that the plain path and the file address both end in the same
    // percent-encoded location, with the fragment kept.
    const QString path = folder.filePath("local page.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Local</title></head><body><p id=a>Here</p></body></html>");
    file.close();

    for (const QString &address : {path + "#a", QUrl::fromLocalFile(path).toString() + "#a"}) {
        SCOPED_TRACE(address.toStdString());
        ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(address); }).Ok);
        EXPECT_EQ(Texts()["title"].toString(), "Local");
        EXPECT_TRUE(Browser.LocationURL().endsWith("/local%20page.html#a")) << Browser.LocationURL().toStdString();
    }
}

TEST_F(BrowserControlTest, PostsBodyAndExtraHeaders)
{
    Server.Serve("/form", "<html><body>Thanks</body></html>");
    static const char kBody[] = "a=1&b=\xC3\xA9\r\n\x00\x01";
    // The const char* constructor would stop at the zero byte. sizeof minus one keeps every byte
    // except the literal's terminator.
    const QByteArray body(kBody, sizeof kBody - 1); // keeps the zero byte

    ASSERT_TRUE(LoadAndWait(Browser, [&] {
                    // Extra headers are CRLF-ended lines, and each must reach the server as a
                    // header of its own.
                    Browser.NavigateWithPost(Server.Url("/form"), body,
                                             "Content-Type: application/x-test\r\nX-Extra: yes\r\n");
                }).Ok);

    const TRecordedRequest *request = Server.LastRequestFor("/form");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Method, "POST");
    EXPECT_EQ(request->Body, body);
    EXPECT_EQ(request->Headers.value("content-type"), "application/x-test");
    EXPECT_EQ(request->Headers.value("x-extra"), "yes");
}

// Transport failures leave an empty page behind, whatever was shown before.
TEST_F(BrowserControlTest, FailedLoadIsReportedAndLeavesAnEmptyPage)
{
    // Refusal comes from a port nothing listens on. The TLS failure comes from speaking https to
    // the plain http test server.
    const struct {
        const char *name;
        QString address;
    } cases[] = {
        {"connection refused", QStringLiteral("http://127.0.0.1:%1/").arg(RefusingPort())},
        {"TLS failure", QString(Server.Url("/page.html")).replace("http://", "https://")},
    };
    Server.Serve("/page.html", "<html><head><title>Earlier page</title></head><body>Earlier text</body></html>");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round first loads an earlier page, so the emptied title and body show that the
        // failure cleared it.
        ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); }).Ok);

        const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(c.address); });

        ASSERT_TRUE(outcome.Completed);
        EXPECT_FALSE(outcome.Ok);
        EXPECT_TRUE(Browser.LastLoadFailed());
        EXPECT_FALSE(Browser.LastLoadError().isEmpty());
        // The location becomes the failed address in fully encoded form, not the earlier page.
        EXPECT_EQ(Browser.LocationURL(), QUrl(c.address).toString(QUrl::FullyEncoded));
        const QJsonObject texts = Texts();
        EXPECT_EQ(texts["title"].toString(), "");
        EXPECT_EQ(texts["body"].toString(), "");
    }
}

TEST_F(BrowserControlTest, ErrorStatusPagesAreShownAsTheServerSentThem)
{
    // A 500 answer with an HTML body is not a transport failure: the load is not marked failed,
    // and the status and headers stay readable.
    Server.Serve("/gone", TCannedReply{500, "text/html", "<html><body>Server trouble</body></html>", {}, false});

    const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/gone")); });

    EXPECT_TRUE(outcome.Completed);
    EXPECT_FALSE(Browser.LastLoadFailed());
    EXPECT_EQ(Texts()["body"].toString(), "Server trouble");
    EXPECT_EQ(Browser.LastHttpStatus(), 500);
    EXPECT_TRUE(Browser.LastResponseHeaders().contains({QStringLiteral("Content-Type"), QStringLiteral("text/html")}));
}

// Addresses that would run script, carry their own document or leave the
// browser never start a load; the page shown is emptied as for any failure.
TEST_F(BrowserControlTest, AddressesThatAreNotWebDocumentsAreRefusedUpFront)
{
    Server.Serve("/page.html", "<html><head><title>Earlier page</title></head><body>Earlier text</body></html>");
    for (const QString address : {"javascript:document.title='x'", "data:text/html,<title>Inline</title>",
                                  "mailto:someone@example.com", "about:version", "chrome://version/"}) {
        SCOPED_TRACE(address.toStdString());
        ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); }).Ok);
        int begun = 0;
        // The connection is kept so it can be cut after the load. Otherwise the lambda, holding
        // begun by reference, would fire in later rounds after begun is gone.
        const auto connection = QObject::connect(&Browser, &TBrowserControl::DownloadBegin, [&] { ++begun; });

        const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(address); });

        QObject::disconnect(connection);
        ASSERT_TRUE(outcome.Completed);
        EXPECT_FALSE(outcome.Ok);
        // No DownloadBegin shows the refusal happens before any load starts.
        EXPECT_EQ(begun, 0);
        EXPECT_TRUE(Browser.LastLoadError().contains("cannot be loaded")) << Browser.LastLoadError().toStdString();
        EXPECT_EQ(Texts()["title"].toString(), "");
    }
}

// Credentials written into the address go to that address's own server and
// nowhere else, not even where it redirects.
TEST_F(BrowserControlTest, CredentialsOfTheAddressGoOnlyToItsOwnOrigin)
{
    TLocalHttpServer other;
    const QByteArray challenge = "WWW-Authenticate: Basic realm=\"members\"\r\n";
    Server.Serve("/private", TCannedReply{401, "text/html", "<html><body>Members only</body></html>", challenge, false});
    // The redirect leads to the second server, a different origin by its port.
    Server.Serve("/away", TCannedReply{302, "text/html", {}, "Location: " + other.Url("/private").toUtf8() + "\r\n", false});
    other.Serve("/private", TCannedReply{401, "text/html", "<html><body>Elsewhere</body></html>", challenge, false});
    QList<QUrl> asked;
    QObject::connect(&Browser, &TBrowserControl::CredentialsRequested,
                     [&](const QUrl &url, const QString &) { asked << url; });
    const auto withCredentials = [&](const QString &path) {
        QUrl url(Server.Url(path));
        url.setUserName("reader");
        url.setPassword("s3cret");
        return url.toString();
    };

    EXPECT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(withCredentials("/private")); }).Completed);
    const TRecordedRequest *own = Server.LastRequestFor("/private");
    ASSERT_NE(own, nullptr);
    // Basic credentials are name:password in base64, and they reach the server the address names.
    EXPECT_EQ(own->Headers.value("authorization"), "Basic " + QByteArray("reader:s3cret").toBase64());

    EXPECT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(withCredentials("/away")); }).Completed);
    const TRecordedRequest *foreign = other.LastRequestFor("/private");
    ASSERT_NE(foreign, nullptr);
    // The redirected request to the other origin carries no credentials. Its challenge is reported
    // through CredentialsRequested instead.
    EXPECT_FALSE(foreign->Headers.contains("authorization"));
    EXPECT_FALSE(asked.isEmpty());
}

// The whole browser ending (killed, crashed) ends the load under way as a
// failure; the next navigation starts a new browser and loads as usual.
TEST_F(BrowserControlTest, TheBrowsersDeathEndsTheLoadAndTheNextOneGoesOn)
{
    // The reply at /never, set with true, keeps the load under way, so the kill below lands while
    // it is still loading.
    Server.Serve("/never", TCannedReply{200, "text/html", {}, {}, true});
    Server.Serve("/page.html", "<html><head><title>After</title></head><body>Fine</body></html>");
    QString stopped;
    QObject::connect(&Browser, &TBrowserControl::RendererStopped, [&](const QString &reason) { stopped = reason; });
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); }).Ok);
    const qint64 first = Browser.BrowserProcessId();
    ASSERT_GT(first, 0);

    // A failed ASSERT here returns from this lambda only, so the kill is skipped if the request
    // never reached the server.
    const TLoadOutcome killed = LoadAndWait(Browser, [&] {
        Browser.Navigate(Server.Url("/never"));
        ASSERT_TRUE(WaitUntil([&] { return Server.LastRequestFor("/never") != nullptr; }));
        ::kill(pid_t(first), SIGKILL);
    });

    ASSERT_TRUE(killed.Completed);
    EXPECT_FALSE(killed.Ok);
    EXPECT_TRUE(Browser.LastLoadFailed());
    EXPECT_FALSE(stopped.isEmpty());
    // The fallback 2 would be a valid value, so this passes only if the call yields an invalid
    // result: no script runs on the dead browser.
    EXPECT_FALSE(RunScriptAndWait(Browser, "1 + 1").value_or(QVariant(2)).isValid());
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); }).Ok);
    // A different process id shows the next navigation started a fresh browser.
    EXPECT_NE(Browser.BrowserProcessId(), first);
    EXPECT_EQ(Texts()["title"].toString(), "After");
}

// Every process of the browser, by its process group.
QList<qint64> BrowserProcesses(qint64 group)
{
    QList<qint64> members;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name in parentheses may contain spaces, so fields are split after the last
        // ')'. Index 0 is then the state and index 2 the process group.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Ended processes waiting for whoever adopted them to reap them are gone.
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group)
            members << entry.toLongLong();
    }
    return members;
}

// The socket inodes listening for TCP connections on this machine.
std::set<QByteArray> ListeningTcpSockets()
{
    std::set<QByteArray> inodes;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // simplified collapses the padding, so fields[3] is the state column and fields[9] the
            // socket inode. The header row never has 0A there.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A") // LISTEN
                inodes.insert(fields[9]);
        }
    }
    return inodes;
}

// The browser is spoken to over its pipe only: none of its processes listens
// on a TCP port. Its profile is a fresh folder that goes when it ends.
TEST(BrowserProcess, ListensOnNoPortAndRemovesItsProfile)
{
    TLocalHttpServer server;
    server.Serve("/page.html", "<html><body>Fine</body></html>");
    QString profile;
    qint64 group = 0;
    {
        // The browser lives only in this block, so it is destroyed before the profile and
        // processes are checked below.
        TBrowserControl browser;
        ASSERT_TRUE(LoadAndWait(browser, [&] { browser.Navigate(server.Url("/page.html")); }).Ok);
        group = browser.BrowserProcessId();
        const QList<qint64> members = BrowserProcesses(group);
        ASSERT_FALSE(members.isEmpty());
        const std::set<QByteArray> listening = ListeningTcpSockets();
        int sockets = 0;
        for (const qint64 pid : members) {
            const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
            for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
                const QString target = fd.symLinkTarget().isEmpty() ? QFile::symLinkTarget(fd.filePath()) : fd.symLinkTarget();
                const QString name = QFileInfo(target).fileName();
                if (name.startsWith("socket:[")) {
                    ++sockets;
                    // For socket:[1234], of size 13, mid(8, 4) gives 1234, an inode that must not
                    // be among the listening ones.
                    EXPECT_EQ(listening.count(name.mid(8, name.size() - 9).toUtf8()), 0u) << pid;
                }
            }
        }
        // Without this, an empty socket list would pass the check above trivially.
        EXPECT_GT(sockets, 0); // its own (local) sockets were looked at
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(group));
        ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
        // Arguments are separated by zero bytes. --user-data-dir= is 16 characters long, so
        // mid(16) leaves the profile path.
        for (const QByteArray &argument : cmdline.readAll().split('\0'))
            if (argument.startsWith("--user-data-dir="))
                profile = QString::fromLocal8Bit(argument.mid(16));
        ASSERT_FALSE(profile.isEmpty());
        EXPECT_TRUE(QFileInfo(profile).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(profile));
    // Process exit may trail the destructor, so the group is polled for up to 3000 ms.
    EXPECT_TRUE(WaitUntil([&] { return BrowserProcesses(group).isEmpty(); }, 3000));
}

// A killed run leaves its profile; the next one removes it, and only those
// whose maker is gone: not a live run's, not one without an owner stamp.
TEST(BrowserProcess, ProfilesOfDeadRunsAreRemoved)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // RemoveProfilesOfDeadRuns looks under XDG_RUNTIME_DIR, so pointing it at a temporary folder
    // keeps it away from real profiles.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QFile self(u"/proc/self/stat"_qs);
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray stat = self.readAll();
    // After the last ')', index 19 is stat field 22, the process start time. Together with the pid
    // it forms an owner stamp that a reused pid cannot match.
    const QByteArray started = stat.mid(stat.lastIndexOf(')') + 2).split(' ').at(19);
    // A stamp reads "pid starttime". The own pid with start time 1 counts as a dead run whose pid
    // was reused. A dead stamp in a folder without the program's prefix is left alone.
    const struct {
        const char *name;
        QByteArray owner; // empty: no stamp
        bool kept;
    } profiles[] = {
        {"pagewright-browser-dead", "2147483646 12345\n", false},
        {"pagewright-browser-reused-pid", QByteArray::number(::getpid()) + " 1\n", false},
        {"pagewright-browser-alive", QByteArray::number(::getpid()) + ' ' + started + '\n', true},
        {"pagewright-browser-unstamped", {}, true},
        {"another-program-dead", "2147483646 12345\n", true},
    };
    for (const auto &profile : profiles) {
        const QString folder = runtime.filePath(QLatin1String(profile.name));
        ASSERT_TRUE(QDir().mkpath(folder + u"/Default"_qs));
        if (!profile.owner.isEmpty()) {
            QFile owner(folder + u"/pagewright-owner"_qs);
            ASSERT_TRUE(owner.open(QIODevice::WriteOnly));
            owner.write(profile.owner);
        }
    }
    TDevToolsPipe::RemoveProfilesOfDeadRuns();
    for (const auto &profile : profiles)
        EXPECT_EQ(QFileInfo::exists(runtime.filePath(QLatin1String(profile.name))), profile.kept) << profile.name;
    // The variable is restored for the tests that follow.
    qputenv("XDG_RUNTIME_DIR", saved);
}

// A page with more HTML than is analysed fails, saying why, before its
// renderer takes gigabytes for it.
TEST_F(BrowserControlTest, APageOverTheHtmlBoundFails)
{
    // The body is one KiB past kMaxPageHtmlBytes, and the 60000 ms wait allows time to load that
    // much.
    Server.Serve("/huge", QByteArray("<html><body>") + QByteArray(TBrowserControl::kMaxPageHtmlBytes + 1024, 'a'));
    const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/huge")); }, 60000);
    ASSERT_TRUE(outcome.Completed);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(Browser.LastLoadError().contains(u"larger than 64 MiB of HTML"_qs)) << Browser.LastLoadError().toStdString();
}

TEST_F(BrowserControlTest, ReadyStateIsLoadingUntilTheNewDocumentExistsAndStopEndsTheLoad)
{
    Server.Serve("/page.html", "<html><body>Old page</body></html>");
    Server.Serve("/never", TCannedReply{200, "text/html", {}, {}, true});
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); }).Ok);

    Browser.Navigate(Server.Url("/never"));
    ASSERT_TRUE(WaitUntil([&] { return Server.LastRequestFor("/never") != nullptr; }));
    EXPECT_EQ(ReadyStateAndWait(Browser), "loading"); // never the old page's "complete"

    // Stop counts as the end of the load, so LoadAndWait returns even though the server never
    // answers.
    const TLoadOutcome stopped = LoadAndWait(Browser, [&] { Browser.Stop(); });
    EXPECT_TRUE(stopped.Completed);
    EXPECT_FALSE(stopped.Ok);
}

TEST_F(BrowserControlTest, HeadlessRunCancelsCredentialsRequests)
{
    Server.Serve("/private", TCannedReply{401, "text/html", "<html><body>Members only</body></html>",
                                          "WWW-Authenticate: Basic realm=\"members\"\r\n", false});
    QUrl asked;
    QObject::connect(&Browser, &TBrowserControl::CredentialsRequested,
                     [&](const QUrl &url, const QString &) { asked = url; });

    const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/private")); });

    EXPECT_TRUE(outcome.Completed);
    EXPECT_EQ(asked.toString(), Server.Url("/private"));
    // The one request the server saw carries no authorization, so the challenge was cancelled
    // rather than answered.
    EXPECT_FALSE(Server.LastRequestFor("/private")->Headers.contains("authorization"));
}

TEST_F(BrowserControlTest, NewWindowsAreRefused)
{
    Server.Serve("/opener", "<html><body><a id=go href='/popup' target='_blank'>open</a></body></html>");
    Server.Serve("/popup", "<html><body>Popup</body></html>");
    QList<QUrl> refused;
    QObject::connect(&Browser, &TBrowserControl::NewWindow, [&](const QUrl &url) { refused << url; });
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/opener")); }).Ok);

    // A real click: the engine lets only a user's gesture ask for a window.
    const QVariant box = RunScriptAndWait(Browser,
        "(function(){var r=document.getElementById('go').getBoundingClientRect();"
        "return [r.left + r.width / 2, r.top + r.height / 2];})()").value_or(QVariant());
    // The script returns the link's centre in viewport coordinates as a two-element list.
    ASSERT_EQ(box.toList().size(), 2);
    const QPointF point(box.toList()[0].toDouble(), box.toList()[1].toDouble());
    // On a busy machine the renderer may not take input yet: click again
    // until the engine asks for the window (each click asks once).
    for (int attempt = 0; attempt < 5 && refused.isEmpty(); ++attempt) {
        Browser.ClickAt(point);
        WaitUntil([&] { return !refused.isEmpty(); }, 2000);
    }

    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(refused.first().toString(), Server.Url("/popup"));
    EXPECT_EQ(Browser.LocationURL(), Server.Url("/opener"));
    // Waiting on a condition that is never true just lets 300 ms pass, time for a late popup
    // request to reach the server.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(Server.LastRequestFor("/popup"), nullptr);
}

// Answers that are not pages either show as a document of their own or end
// as a failed (and emptied) load; none of them may leave the load open.
TEST_F(BrowserControlTest, NonHtmlAnswersEndTheLoad)
{
    // shown tells whether the answer becomes a document. Otherwise the load must fail and leave an
    // empty body.
    const struct {
        const char *path;
        TCannedReply reply;
        bool shown;
    } cases[] = {
        {"/file.bin", {200, "application/octet-stream", QByteArray(4096, 'x'),
                       "Content-Disposition: attachment; filename=file.bin\r\n", false}, false},
        {"/paper.pdf", {200, "application/pdf", "%PDF-1.4\n%%EOF\n", {}, false}, false},
        {"/text.txt", {200, "text/plain", "Just text", {}, false}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        Server.Serve(c.path, c.reply);
        const TLoadOutcome outcome = LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url(c.path)); });
        ASSERT_TRUE(outcome.Completed);
        EXPECT_EQ(Browser.LastLoadFailed(), !c.shown);
        EXPECT_EQ(Texts()["body"].toString(), c.shown ? "Just text" : "");
    }
}

TEST_F(BrowserControlTest, ScreenshotIsASmallJpegOfTheRenderedPage)
{
    Server.Serve("/red.html", "<html><body style='margin:0;background:#c00000'></body></html>");
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/red.html")); }).Ok);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Page_T0.JPG");

    // Asked for right at DocumentComplete, as the analysis does.
    auto saved = std::make_shared<std::optional<bool>>();
    // The flag is held by a shared pointer copied into the callback, so a late callback still
    // writes to a live object.
    Browser.SaveScreenshotWhenPainted(path, [saved](bool ok) { *saved = ok; });
    ASSERT_TRUE(WaitUntil([&] { return saved->has_value(); }));
    ASSERT_TRUE(**saved);
    // Render keeps the full 1024 by 768 page, while the saved thumbnail is 147 by 109.
    EXPECT_EQ(Browser.Render().size(), QSize(1024, 768));

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage shot = reader.read();
    EXPECT_EQ(shot.size(), QSize(147, 109));
    // A pixel near the thumbnail's centre must be strongly red and barely green, like the page
    // background.
    EXPECT_GT(qRed(shot.pixel(70, 50)), 150);
    EXPECT_LT(qGreen(shot.pixel(70, 50)), 60);
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(Browser.SaveScreenshot(folder.filePath("missing/folder/x.JPG")));
}

TEST_F(BrowserControlTest, SharpPictureKeepsFineDetailTheThumbnailLoses)
{
    // One-pixel black and white stripes: a picture shown at its size keeps
    // them apart, a 147-pixel thumbnail blurs them into grey.
    Server.Serve("/stripes.html", "<html><body style='margin:0;height:768px;"
                                  "background:repeating-linear-gradient(90deg,#000 0 2px,#fff 2px 4px)'></body></html>");
    // The gradient paints black and white stripes two pixels wide, repeating every four pixels
    // across the page.
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/stripes.html")); }).Ok);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto saved = std::make_shared<std::optional<bool>>();
    Browser.SaveScreenshotWhenPainted(folder.filePath("Page_T0.JPG"), [saved](bool ok) { *saved = ok; });
    ASSERT_TRUE(WaitUntil([&] { return saved->has_value(); }));
    ASSERT_TRUE(**saved);
    ASSERT_TRUE(Browser.SaveRendering(folder.filePath("Page_0.JPG"), QSize(720, 540), 85));
    // Asking for more than was rendered keeps the rendering's size.
    ASSERT_TRUE(Browser.SaveRendering(folder.filePath("big.JPG"), QSize(4000, 3000), 85));
    EXPECT_EQ(QImage(folder.filePath("big.JPG")).size(), QSize(1024, 768));

    // The spread between the darkest and lightest grey along the middle row, over the left half of
    // the image past the first ten pixels.
    const auto contrast = [](const QImage &image) {
        int low = 255, high = 0;
        for (int x = 10; x < image.width() / 2; ++x) {
            const int grey = qGray(image.pixel(x, image.height() / 2));
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
        return high - low;
    };
    const QImage sharp(folder.filePath("Page_0.JPG"));
    EXPECT_EQ(sharp.size(), QSize(720, 540));
    // The 720 by 540 picture must show more than three times the thumbnail's spread.
    EXPECT_GT(contrast(sharp), 3 * contrast(QImage(folder.filePath("Page_T0.JPG"))));
}

} // namespace

// The markup checker is sent the page as the server sent it: the bytes, not
// characters decoded and encoded again; a page over the limit is not kept.
TEST_F(BrowserControlTest, KeepsTheMainDocumentsOwnBytesUpToTheLimit)
{
    // The page is windows-1252, declared in both meta and header, so its bytes differ from any
    // UTF-8 re-encoding of the same text.
    const QByteArray latin1 = "<!DOCTYPE html><html><head><meta charset=\"windows-1252\"><title>Caf\xe9</title></head>"
                              "<body><p>Cr\xe8me br\xfbl\xe9" "e</p><img src=\"/pixel.png\"></body></html>";
    Server.Serve("/latin1.html", TCannedReply{200, "text/html; charset=windows-1252", latin1, {}, false});
    Server.Serve("/big.html", "<html><body>" + QByteArray(4000, 'x') + "</body></html>");
    Server.Serve("/moved.html", TCannedReply{302, "text/html", "moved", "Location: /latin1.html\r\n", false});

    // Under a 1000-byte limit the small page is kept whole. The redirect path shows that the kept
    // bytes belong to the final document, not to the 302 body.
    Browser.SetKeepDocumentBytes(1000);
    for (const char *path : {"/latin1.html", "/moved.html"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url(QString::fromLatin1(path))); }).Ok);
        EXPECT_EQ(Browser.LastDocumentBytes(), latin1);
        EXPECT_FALSE(Browser.LastDocumentTooLarge());
        EXPECT_EQ(Texts()["title"].toString(), QString::fromUtf8("Caf\xc3\xa9")); // the page itself still loads as before
    }

    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/big.html")); }).Ok);
    // The 4000-byte page exceeds the limit, so nothing is kept and LastDocumentTooLarge is set,
    // while the page itself still loads.
    EXPECT_TRUE(Browser.LastDocumentBytes().isEmpty());
    EXPECT_TRUE(Browser.LastDocumentTooLarge());
    EXPECT_TRUE(Texts()["body"].toString().startsWith(u"xxxx"));

    // A limit of zero keeps no bytes at all.
    Browser.SetKeepDocumentBytes(0);
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/latin1.html")); }).Ok);
    EXPECT_TRUE(Browser.LastDocumentBytes().isEmpty());
}
