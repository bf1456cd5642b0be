// Sharing monitoring among workers: shards of a folder, the project's own
// monitoring keys, picking the due projects and claiming one under its lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "base/ini/ini_file.h"
#include "engine/fleet/due_projects.h"
#include "engine/fleet/measurement_claim.h"
#include "engine/fleet/project_monitor_key.h"
#include "engine/fleet/project_shard.h"

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kProject = "[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=shoes\n";

QByteArray monitored(const char *lastMeasured)
{
    QByteArray text = kProject + "[Monitoring]\nEnabled=1\n";
    if (*lastMeasured)
        text += "Last Measured=" + QByteArray(lastMeasured) + "\n";
    return text;
}

} // namespace

TEST(ProjectShard, ParsesOnlyIndexBelowCount)
{
    struct Case {
        const char *text;
        bool ok;
        int index = 0, count = 0;
    };
    for (const Case &c : {Case{"0/1", true, 0, 1}, Case{"3/4", true, 3, 4}, Case{"6/7", true, 6, 7},
                          Case{"4/4", false}, Case{"-1/4", false}, Case{"1/0", false}, Case{"1", false},
                          Case{"1/", false}, Case{"/3", false}, Case{" 1/3", false}, Case{"+1/3", false},
                          Case{"0x1/3", false}, Case{"0/100001", false}, Case{"1/3/5", false}}) {
        TProjectShard shard{9, 9};
        const QString problem = Parse_Project_Shard(QString::fromLatin1(c.text), shard);
        EXPECT_EQ(problem.isEmpty(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(shard.Index, c.index) << c.text;
            EXPECT_EQ(shard.Count, c.count) << c.text;
        }
    }
}

TEST(ProjectShard, HashIsFnv1a64OfTheUtf8Key)
{
    // Published FNV-1a test vectors: a different hash would move projects
    // between shards on machines running another version.
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ULL);
    // Scaled from the high bits: 0xaf63... is 0.685... of 2^64.
    EXPECT_EQ(Project_Shard_Of(u"a"_qs, 1000), 685);
    EXPECT_EQ(Project_Shard_Of(u"a"_qs, 1), 0);
    EXPECT_EQ(Project_Shard_Of(u"clients/b\u00e4cker.pgwr"_qs, 7),
              int((static_cast<unsigned __int128>(Fnv1a64(QByteArray("clients/b\xc3\xa4" "cker.pgwr"))) * 7) >> 64));
    // The same project under two mount points has the same key.
    EXPECT_EQ(Folder_Project_Shard_Key(u"/mnt/a/projects"_qs, u"/mnt/a/projects/x/shop.pgwr"_qs), u"x/shop.pgwr"_qs);
    EXPECT_EQ(Folder_Project_Shard_Key(u"/srv/p/"_qs, u"/srv/p/x/shop.pgwr"_qs), u"x/shop.pgwr"_qs);
}

TEST(ProjectShard, NamesWithRepeatedPartsSpreadOverEveryShard)
{
    // Names such as "client3/site3.pgwr" once all fell into two shards of four.
    for (int count : {2, 4, 8, 3, 7}) {
        std::vector<int> sizes(size_t(count), 0);
        for (int i = 0; i < 1000; ++i)
            ++sizes[size_t(Project_Shard_Of(QStringLiteral("client%1/site%2.pgwr").arg(i % 50).arg(i), count))];
        for (int size : sizes) {
            EXPECT_GT(size, 1000 / count * 3 / 4) << "N = " << count;
            EXPECT_LT(size, 1000 / count * 5 / 4) << "N = " << count;
        }
        std::vector<int> small(size_t(count), 0);
        for (int i = 0; i < 40; ++i)
            ++small[size_t(Project_Shard_Of(QStringLiteral("client%1/site%1.pgwr").arg(i), count))];
        for (int size : small)
            EXPECT_GT(size, 0) << "N = " << count;
    }
}

TEST(ProjectShard, ShardsOfAFolderAreDisjointAndCoverEveryDueProject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSet<QString> due;
    for (int i = 0; i < 60; ++i) {
        const QString file = dir.filePath(QStringLiteral("c%1/p%2.pgwr").arg(i % 4).arg(i));
        // Every fifth project is switched off, every seventh was measured an hour ago.
        const QByteArray text = i % 5 == 0   ? kProject
                                : i % 7 == 0 ? monitored(QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate).toLatin1())
                                             : monitored("2020-01-01T00:00:00Z");
        writeFile(file, text);
        if (i % 5 != 0 && i % 7 != 0)
            due.insert(file);
    }
    writeFile(dir.filePath(u"notes.txt"_qs), monitored(""));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int count : {1, 3, 7}) {
        QSet<QString> seen;
        for (int index = 0; index < count; ++index)
            for (const QString &file : Due_Folder_Projects(dir.path(), {index, count}, now)) {
                EXPECT_FALSE(seen.contains(file)) << file.toStdString() << " in two shards of " << count;
                seen.insert(file);
            }
        EXPECT_EQ(seen, due) << "N = " << count;
    }
    // Some shards of 7 are not empty and not everything.
    EXPECT_LT(Due_Folder_Projects(dir.path(), {0, 7}, now).size(), due.size());
}

TEST(ProjectMonitorKey, PeekAgreesWithTheFullReader)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.pgwr"_qs);
    const QDateTime now = QDateTime::fromString(u"2026-12-13T12:00:00Z"_qs, Qt::ISODate);
    struct Case {
        QByteArray text;
        bool enabled, due;
    };
    const std::vector<Case> cases = {
        {kProject, false, false},
        {monitored(""), true, true},
        {monitored("2026-12-12T12:00:01Z"), true, false}, // 23:59:59 ago
        {monitored("2026-12-12T12:00:00Z"), true, true},  // exactly 24 hours
        {monitored("2026-12-13T13:00:00+02:00"), true, false},
        {monitored("garbage"), true, true},
        {"\xEF\xBB\xBF[monitoring]\r\n enabled = \"1\" \r\nLast Measured=2026-12-13T11:00:00Z\r\n", true, false},
        {kProject + "[Monitoring]\nEnabled=0\nLast Measured=2000-01-01T00:00:00Z\n", false, false},
        {kProject + "[Monitoring]\nEnabled=1\n[Monitoring]\nEnabled=0\n", true, true}, // the first section counts
        {kProject + "[Monitoring Set 1]\nKeyword=shoes\n2026-12-01=3\n[Monitoring]\nEnabled=1\n", true, true},
        // A header's text inside a long value is no header.
        {kProject + "Junk=" + QByteArray(4090, 'x') + "[Monitoring]\nEnabled=1\n", false, false},
        {kProject + "Junk=" + QByteArray(9000, 'x') + "\n[Monitoring]\nEnabled=1\n", true, true},
    };
    for (const Case &c : cases) {
        writeFile(file, c.text);
        const TProjectMonitorKey peeked = Peek_Project_Monitor_Key(file);
        const TProjectMonitorKey read = Read_Project_Monitor_Key(TIniFile(file).Read());
        EXPECT_EQ(peeked.Enabled, c.enabled) << c.text.toStdString();
        EXPECT_EQ(peeked.IsDue(now), c.due) << c.text.toStdString();
        EXPECT_EQ(read.Enabled, peeked.Enabled) << c.text.toStdString();
        EXPECT_EQ(read.LastMeasured, peeked.LastMeasured) << c.text.toStdString();
    }
    EXPECT_FALSE(Peek_Project_Monitor_Key(dir.filePath(u"missing.pgwr"_qs)).Enabled);
}

TEST(ProjectMonitorKey, SwitchingOnGoesBeforeTheHistoryAndKeepsIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.pgwr"_qs);
    const QByteArray history = "[Monitoring Set 1]\r\nKeyword=shoes\r\n; kept\r\n2026-12-01=3\r\n";
    writeFile(file, "[Web Page]\r\nMy web page address=https://shop.example/\r\n" + history);
    ASSERT_EQ(Set_Project_Monitoring(file, true), QString());
    EXPECT_EQ(readFile(file),
              "[Web Page]\r\nMy web page address=https://shop.example/\r\n[Monitoring]\r\nEnabled=1\r\n" + history);
    ASSERT_EQ(Set_Project_Monitoring(file, false), QString());
    EXPECT_TRUE(readFile(file).contains("[Monitoring]\r\nEnabled=0\r\n[Monitoring Set 1]"));
    EXPECT_FALSE(Set_Project_Monitoring(dir.filePath(u"missing.pgwr"_qs), true).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"missing.pgwr"_qs)));
}

TEST(MeasurementClaim, AProjectIsClaimedOncePerDay)
{
    QTemporaryDir dir;
    const QString on = dir.filePath(u"on.pgwr"_qs), off = dir.filePath(u"off.pgwr"_qs);
    writeFile(on, monitored("2026-12-01T00:00:00Z"));
    writeFile(off, kProject);
    const QDateTime now = QDateTime::fromString(u"2026-12-13T12:00:00Z"_qs, Qt::ISODate);
    QString error;
    EXPECT_EQ(Claim_Folder_Project(on, now, error), TClaimResult::Claimed);
    EXPECT_EQ(Peek_Project_Monitor_Key(on).LastMeasured, now);
    const QByteArray stamped = readFile(on);
    const QDateTime written = QFileInfo(on).lastModified();
    EXPECT_EQ(Claim_Folder_Project(on, now.addSecs(3600), error), TClaimResult::NotDue);
    // A project not claimed is not written at all.
    EXPECT_EQ(readFile(on), stamped);
    EXPECT_EQ(QFileInfo(on).lastModified(), written);
    EXPECT_EQ(Claim_Folder_Project(on, now.addDays(1), error), TClaimResult::Claimed);
    EXPECT_EQ(Claim_Folder_Project(off, now, error), TClaimResult::NotDue);
    EXPECT_EQ(Claim_Folder_Project(dir.filePath(u"gone.pgwr"_qs), now, error), TClaimResult::Gone);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"gone.pgwr"_qs)));
    EXPECT_TRUE(readFile(on).startsWith(kProject));
}
