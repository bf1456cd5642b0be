// Where the user's local checker announces itself: a private folder, and a
// port file that only counts while its process lives.
#include "engine/validation/local_checker_place.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class LocalCheckerPlaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override
    {
        if (Saved.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", Saved);
    }
    void WritePortFile(const QByteArray &text)
    {
        QFile file(LocalCheckerPlace().PortFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray Saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir Runtime;
};

TEST_F(LocalCheckerPlaceTest, APortFileCountsOnlyWhileItsCheckerLives)
{
    const TLocalCheckerPlace place = LocalCheckerPlace();
    ASSERT_TRUE(place.IsValid());
    EXPECT_EQ(QFile::permissions(place.Folder) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_FALSE(RunningChecker(place));

    ASSERT_TRUE(WriteCheckerPort(place, {8123, qint64(::getpid())}));
    const auto running = RunningChecker(place);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->Port, 8123);

    // A checker that is gone: its process ended, its port file stayed.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished(10000));
    const qint64 deadPid = ended.processId() ? ended.processId() : 999999999;
    for (const QByteArray &text : {QByteArray::number(8123) + ' ' + QByteArray::number(deadPid), QByteArray("8123"),
                                   QByteArray("70000 1"), QByteArray("port pid"), QByteArray()}) {
        WritePortFile(text);
        EXPECT_FALSE(RunningChecker(place)) << text.toStdString();
    }
}

TEST_F(LocalCheckerPlaceTest, AFolderOthersCanEnterIsNotUsed)
{
    ASSERT_TRUE(LocalCheckerPlace().IsValid());
    QFile::setPermissions(LocalCheckerPlace().Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    EXPECT_FALSE(LocalCheckerPlace().IsValid());
}

TEST(CheckerIdleSecondsTest, TenMinutesUnlessSetForTests)
{
    const QByteArray saved = qgetenv("PAGEWRIGHT_CHECKER_IDLE_SECONDS");
    for (const auto &[value, seconds] : {std::pair<const char *, int>{nullptr, 600}, {"3", 3}, {"0", 600},
                                         {"-5", 600}, {"soon", 600}}) {
        if (value)
            qputenv("PAGEWRIGHT_CHECKER_IDLE_SECONDS", value);
        else
            qunsetenv("PAGEWRIGHT_CHECKER_IDLE_SECONDS");
        EXPECT_EQ(CheckerIdleSeconds(), seconds) << (value ? value : "unset");
    }
    if (saved.isNull())
        qunsetenv("PAGEWRIGHT_CHECKER_IDLE_SECONDS");
    else
        qputenv("PAGEWRIGHT_CHECKER_IDLE_SECONDS", saved);
}

} // namespace
