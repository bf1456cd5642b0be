// Two processes changing the list at the same time must not lose each
// other's changes nor leave a list that does not read back.

#include "base/settings/monitored_projects.h"
#include "tests/support/settings_sandbox.h"

#include <QProcess>

#include <memory>

namespace {

using ConcurrentChanges = SettingsSandbox;

TEST_F(ConcurrentChanges, TwoProcessesHammeringTheListLoseNothing)
{
    // A memory file system when there is one: without slow disk syncs the
    // changes come fast enough to share file time stamps, which is where a
    // stale read would slip through.
    const bool memory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir fast(memory ? QStringLiteral("/dev/shm/pagewright-settings-XXXXXX") : root_ + "/fast-XXXXXX");
    ASSERT_TRUE(fast.isValid());
    const QString config = fast.path() + "/config";
    const QString projects = fast.path() + "/projects";
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_TRUE(QDir().mkpath(projects));
    const TSettingsStoreAt store(config);

    // A project of a third party that must survive all of it.
    const QString bystander = projects + "/bystander.pgwr";
    QFile(bystander).open(QIODevice::WriteOnly);
    TMonitoredProjects setup;
    setup.AddMonitored(bystander);
    setup.UpdateMeasureTime(bystander, 45000.5);

    std::vector<std::unique_ptr<QProcess>> helpers;
    for (const char* tag : {"a", "b"}) {
        auto helper = std::make_unique<QProcess>();
        helper->start(PW_MONITORING_HELPER, {"hammer", config, projects, tag, "2500"});
        ASSERT_TRUE(helper->waitForStarted(5000));
        helpers.push_back(std::move(helper));
    }

    QMap<QString, TDateTime> expected = {{bystander, 45000.5}};
    for (auto& helper : helpers) {
        ASSERT_TRUE(helper->waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(helper->readAllStandardOutput());
        ASSERT_EQ(helper->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(helper->exitCode(), 0) << helper->readAllStandardError().toStdString();
        int changes = 0;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList words = line.split(' ');
            if (words[0] == "changes") {
                changes = words[1].toInt();
            } else {
                ASSERT_EQ(words.size(), 3) << line.toStdString();
                TDateTime time = -1;
                ASSERT_TRUE(DateTimeFromBinary(QByteArray::fromHex(words[2].toLatin1()), &time));
                expected.insert(words[1], time);
            }
        }
        EXPECT_GT(changes, 10) << "the helpers hardly overlapped";
        std::printf("[          ] %d changes by one process\n", changes);
    }

    TMonitoredProjects result;
    result.Load();
    QMap<QString, TDateTime> listed;
    for (int i = 0; i < result.Items.size(); ++i) {
        EXPECT_FALSE(listed.contains(result.Items[i])) << "listed twice: " << result.Items[i].toStdString();
        listed.insert(result.Items[i], result.LastChecked[i]);
    }
    EXPECT_EQ(listed, expected);
}

} // namespace
