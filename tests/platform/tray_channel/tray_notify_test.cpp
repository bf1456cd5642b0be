#include "platform/tray_channel/tray_channel.h"
#include "platform/tray_channel/tray_notify.h"
#include "tests/support/settings_sandbox.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <future>
#include <thread>

#include <unistd.h>

namespace {

// Stands in for the tray program's listening side, on its own thread: takes
// one connection, reads one command and answers it (or stays silent).
class TrayStandIn {
public:
    TrayStandIn(const QString& name, bool answers)
    {
        std::promise<bool> listening;
        auto ready = listening.get_future();
        thread_ = std::thread([this, name, answers, &listening] {
            QLocalServer server;
            const bool ok = server.listen(name);
            listening.set_value(ok);
            if (!ok || !server.waitForNewConnection(5000))
                return;
            std::unique_ptr<QLocalSocket> client(server.nextPendingConnection());
            while (!client->canReadLine() && client->waitForReadyRead(5000)) {
            }
            command_ = client->readLine();
            if (answers) {
                client->write(QByteArray(TRAY_COMMAND_HANDLED) + '\n');
                client->waitForBytesWritten(5000);
            }
            client->waitForDisconnected(5000);
        });
        listening_ = ready.get();
    }
    ~TrayStandIn() { Finish(); }

    bool Listening() const { return listening_; }
    // Waits for the stand-in to finish; returns what the client sent.
    QByteArray Finish()
    {
        if (thread_.joinable())
            thread_.join();
        return command_;
    }

private:
    std::thread thread_;
    bool listening_ = false;
    QByteArray command_;
};

class TrayNotify : public SettingsSandbox {
protected:
    QString FlagPath() const { return Monitorlist_Changed_Flag_Path(); }
};

TEST_F(TrayNotify, SharedNamesLiveInTheUsersOwnFolders)
{
    EXPECT_EQ(Tray_Server_Name(), root_ + "/runtime/Pagewright.Tray");
    EXPECT_EQ(FlagPath(), root_ + "/data/Tallowby/Pagewright/Reports/monitorlist_changed.txt");
}

TEST_F(TrayNotify, RunningTrayReceivesTheCommandAndNoFlagIsWritten)
{
    TrayStandIn tray(Tray_Server_Name(), true);
    ASSERT_TRUE(tray.Listening());
    EXPECT_EQ(Notify_Tray_Monitorlist_Changed(), TTrayCommandResult::Handled);
    EXPECT_EQ(tray.Finish(), QByteArray("monitorlist-changed\n"));
    EXPECT_FALSE(QFileInfo::exists(FlagPath()));
}

TEST_F(TrayNotify, NoTrayMeansNothingMoreToDo)
{
    EXPECT_EQ(Notify_Tray_Monitorlist_Changed(), TTrayCommandResult::NoTray);

    // A socket left behind by a tray program that is gone.
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(server.listen(root_ + "/runtime/left-behind"));
        ::close(int(server.socketDescriptor())); // the file stays, nobody listens
        EXPECT_EQ(Notify_Tray_Monitorlist_Changed(root_ + "/runtime/left-behind", FlagPath(), 2000),
                  TTrayCommandResult::NoTray);
    }
    EXPECT_FALSE(QFileInfo::exists(FlagPath()));
}

TEST_F(TrayNotify, TrayThatNeverAnswersIsLeftAfterTheTimeout)
{
    TrayStandIn tray(Tray_Server_Name(), false);
    ASSERT_TRUE(tray.Listening());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(Notify_Tray_Monitorlist_Changed(Tray_Server_Name(), FlagPath(), 300), TTrayCommandResult::Failed);
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_FALSE(QFileInfo::exists(FlagPath()));
}

// A tray program running with other rights than ours: connecting is
// refused, and the empty flag file is left for it instead. The sender runs
// as its own process, which drops to an unprivileged user when we are root.
TEST_F(TrayNotify, AccessDeniedLeavesTheEmptyFlagFile)
{
    const QString shared = root_ + "/shared";
    ASSERT_TRUE(QDir().mkpath(shared));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(root_, everyone & ~(QFile::WriteGroup | QFile::WriteOther)));
    ASSERT_TRUE(QFile::setPermissions(shared, everyone));

    QLocalServer server;
    ASSERT_TRUE(server.listen(shared + "/Pagewright.Tray"));
    ASSERT_TRUE(QFile::setPermissions(shared + "/Pagewright.Tray", QFile::Permissions()));
    const QString flag = shared + "/monitorlist_changed.txt";
    {
        QFile stale(flag); // an old flag with content: replaced by an empty one
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("old");
    }
    QFile::setPermissions(flag, everyone);

    QProcess sender;
    sender.start(PW_MONITORING_HELPER, {"notify", shared + "/Pagewright.Tray", flag, "65534"});
    ASSERT_TRUE(sender.waitForFinished(10000));
    ASSERT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
    EXPECT_EQ(sender.readAllStandardOutput().trimmed().toInt(), int(TTrayCommandResult::AccessDenied));
    EXPECT_TRUE(QFileInfo(flag).isFile());
    EXPECT_EQ(QFileInfo(flag).size(), 0);
}

TEST_F(TrayNotify, WithoutADataFolderNoFlagIsWritten)
{
    EXPECT_FALSE(Write_Monitorlist_Changed_Flag(QString()));
}

} // namespace
