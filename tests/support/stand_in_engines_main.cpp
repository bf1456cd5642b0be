// Stand-in search engines on 127.0.0.1 for runs of pagewright-cli outside the
// test programs (the cluster test, speed measurements): one TLS listener that
// answers as Google and Yahoo (told apart by the path) and one plain listener
// answering as Bing. Every result page lists ten results with the project's
// site at place 3, so each search ends on its first page.
//
// Prints "google-host=AUTHORITY", "bing-host=AUTHORITY", "yahoo=AUTHORITY"
// and "ca-certificates=FILE" lines, then serves until it is terminated.
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

#include "tests/support/result_pages.h"
#include "tests/support/stand_in_server.h"

namespace {

TCannedReply answer(TSearchEngine engine, const QByteArray &site)
{
    QList<QByteArray> links;
    for (int i = 1; i <= 10; ++i)
        links.append(i == 3 ? site : "https://r" + QByteArray::number(i) + ".example/");
    TCannedReply reply;
    reply.Body = ResultPage(engine, links, QByteArray());
    return reply;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray site = argc > 1 ? QByteArray(argv[1]) : QByteArray("https://shop.example/");
    TStandInServer secure([&](const TRecordedRequest &request) {
        return answer(request.Target.startsWith("/search;") ? seYahoo : seGoogle, site);
    }, true);
    TStandInServer bing([&](const TRecordedRequest &) { return answer(seBing, site); });
    if (!secure.start() || !bing.start())
        return 1;
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    QTextStream out(stdout);
    out << "google-host=" << secure.Authority() << "\nbing-host=" << bing.Authority() << "\nyahoo="
        << secure.Authority() << "\nca-certificates=" << PW_TEST_DATA_DIR "/test-only-standin.crt\n";
    out.flush();
    return app.exec();
}
