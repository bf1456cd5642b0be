// A second process for the monitoring tests.
//
//   hammer <config dir> <projects dir> <tag> <milliseconds>
//     Adds, removes and stamps its own projects (<tag>-NN.pgwr) for the given
//     time. After every change it checks that its own projects in the list
//     are exactly the ones it expects (so a change lost to the other process
//     shows at once), and at the end prints "present <path> <time bits>" for
//     each of its listed projects. Exit status 1 on a mismatch.
//
//   notify <server name> <flag path> [<uid>]
//     Tells the tray program that the list changed, first dropping to <uid>
//     when running as root; prints the result as a number.

#include "base/settings/monitored_projects.h"
#include "platform/tray_channel/tray_notify.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <exception>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr int ProjectsPerProcess = 6;

QString Describe(const QMap<QString, TDateTime>& expected, const TMonitoredProjects& projects, const QString& tag)
{
    QString text = "expected:";
    for (auto it = expected.begin(); it != expected.end(); ++it)
        text += " " + it.key().section('/', -1) + "@" + QString::number(it.value(), 'g', 17);
    text += "\nlisted:";
    for (int i = 0; i < projects.Items.size(); ++i) {
        if (projects.Items[i].section('/', -1).startsWith(tag + "-"))
            text += " " + projects.Items[i].section('/', -1) + "@" + QString::number(projects.LastChecked[i], 'g', 17);
    }
    return text;
}

bool OwnProjectsAsExpected(const QMap<QString, TDateTime>& expected, const TMonitoredProjects& projects,
                           const QString& tag)
{
    QMap<QString, TDateTime> listed;
    for (int i = 0; i < projects.Items.size(); ++i) {
        if (!projects.Items[i].section('/', -1).startsWith(tag + "-"))
            continue;
        if (listed.contains(projects.Items[i]))
            return false; // listed twice
        listed.insert(projects.Items[i], projects.LastChecked[i]);
    }
    return listed == expected;
}

int Hammer(const QString& configDir, const QString& projectsDir, const QString& tag, int milliseconds)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir));
    QStringList own;
    for (int i = 0; i < ProjectsPerProcess; ++i) {
        own << projectsDir + "/" + tag + "-" + QString::number(i).rightJustified(2, '0') + ".pgwr";
        QFile file(own.last());
        if (!file.open(QIODevice::WriteOnly))
            return 2;
    }

    QRandomGenerator random(quint32(qHash(tag)));
    QMap<QString, TDateTime> expected;
    TMonitoredProjects projects;
    QElapsedTimer elapsed;
    elapsed.start();
    int changes = 0;
    while (elapsed.elapsed() < milliseconds) {
        const QString& path = own[random.bounded(ProjectsPerProcess)];
        const bool stampTime = random.bounded(4) != 0;
        if (stampTime && expected.contains(path)) {
            // Stamps that differ in one byte only, always escaped alike, so
            // that many writes leave the file's size unchanged: a reader that
            // trusted size and time would then miss them.
            const TDateTime stamp = 40000 + 8 * random.bounded(120);
            projects.UpdateMeasureTime(path, stamp);
            expected[path] = stamp;
        } else if (expected.contains(path)) {
            projects.RemoveMonitored(path);
            expected.remove(path);
        } else {
            projects.AddMonitored(path);
            expected.insert(path, 0);
        }
        ++changes;
        // Give the other process its turn at the lock, as real use would.
        QThread::usleep(random.bounded(500, 3000));
        if (!OwnProjectsAsExpected(expected, projects, tag)) {
            std::fprintf(stderr, "%s: lost a change after %d changes\n%s\n", qPrintable(tag), changes,
                         qPrintable(Describe(expected, projects, tag)));
            return 1;
        }
    }
    for (auto it = expected.begin(); it != expected.end(); ++it)
        std::printf("present %s %s\n", qPrintable(it.key()), DateTimeToBinary(it.value()).toHex().constData());
    std::printf("changes %d\n", changes);
    return 0;
}

int Notify(const QString& serverName, const QString& flagPath, const char* uid)
{
    if (uid && geteuid() == 0) {
        const uid_t target = uid_t(std::strtoul(uid, nullptr, 10));
        if (setgroups(0, nullptr) != 0 || setgid(target) != 0 || setuid(target) != 0)
            return 2;
    }
    std::printf("%d\n", int(Notify_Tray_Monitorlist_Changed(serverName, flagPath, 2000)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        if (argc == 6 && std::strcmp(argv[1], "hammer") == 0)
            return Hammer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]), std::atoi(argv[5]));
        if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "notify") == 0)
            return Notify(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          argc == 5 ? argv[4] : nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
    std::fprintf(stderr, "usage: hammer CONFIG PROJECTS TAG MS | notify SERVER FLAG [UID]\n");
    return 64;
}
