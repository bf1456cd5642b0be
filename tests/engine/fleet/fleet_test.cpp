// Sharing monitoring among workers: shards of a folder, the project's own
// monitoring keys, the one due rule, picking the due projects and claiming
// one under its lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <QElapsedTimer>

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ini/ini_file.h"
#include "base/settings/monitored_projects.h"
#include "engine/fleet/due_projects.h"
#include "engine/fleet/due_rule.h"
#include "engine/fleet/measurement_claim.h"
#include "engine/fleet/project_monitor_key.h"
#include "engine/fleet/project_shard.h"
#include "tests/support/settings_sandbox.h"

namespace {

// Makes the parent folders first, so a test can write into subfolders of a temporary folder that
// do not exist yet; the ASSERT in this void helper returns from it on failure and marks the test
// failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing or unreadable file gives an empty array, so a comparison with expected bytes fails
// instead of throwing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project with a web page and one keyword but no [Monitoring] section, so it reads as switched
// off.
const QByteArray kProject = "[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=shoes\n";

// Adds a [Monitoring] section with Enabled=1; an empty lastMeasured leaves out the Last Measured
// key, which gives a project that was never measured, while monitored("2020-01-01T00:00:00Z") adds
// that line.
QByteArray monitored(const char *lastMeasured)
{
    QByteArray text = kProject + "[Monitoring]\nEnabled=1\n";
    if (*lastMeasured)
        text += "Last Measured=" + QByteArray(lastMeasured) + "\n";
    return text;
}

// The local time zone set to `zone` while it lives.
class TLocalZone {
public:
    // Records whether TZ was set at all, not only its value, so the destructor can tell an unset
    // TZ from an empty one and put back exactly the earlier state.
    explicit TLocalZone(const char *zone)
        : FWasSet(qEnvironmentVariableIsSet("TZ")),
          FSaved(qgetenv("TZ"))
    {
        // tzset makes the C library read TZ again; without it, conversions of local time would
        // keep using the zone from before.
        qputenv("TZ", zone);
        ::tzset();
    }
    // Puts TZ back as it was found: set to the saved value, or removed if it was unset, then read
    // again with tzset.
    ~TLocalZone()
    {
        if (FWasSet)
            qputenv("TZ", FSaved);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    bool FWasSet;
    QByteArray FSaved;
};

// Parses ISO 8601 with milliseconds; a trailing Z gives a UTC date-time, so the tests' instants do
// not depend on the machine's zone.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), Qt::ISODateWithMs);
}

} // namespace

TEST(ProjectShard, ParsesOnlyIndexBelowCount)
{
    struct Case {
        const char *text;
        bool ok;
        int index = 0, count = 0;
    };
    // Only unsigned decimals of the form index/count with index below count pass: a leading blank
    // or sign, a hexadecimal prefix, a missing or extra part, a zero count and a count of 100001
    // are all refused.
    for (const Case &c : {Case{"0/1", true, 0, 1}, Case{"3/4", true, 3, 4}, Case{"6/7", true, 6, 7},
                          Case{"4/4", false}, Case{"-1/4", false}, Case{"1/0", false}, Case{"1", false},
                          Case{"1/", false}, Case{"/3", false}, Case{" 1/3", false}, Case{"+1/3", false},
                          Case{"0x1/3", false}, Case{"0/100001", false}, Case{"1/3/5", false}}) {
        // Starts at 9/9, which no accepted case expects, so the checked fields match only if the
        // parse wrote them.
        TProjectShard shard{9, 9};
        const QString problem = Parse_Project_Shard(QString::fromLatin1(c.text), shard);
        // An empty problem text means the shard was accepted; any other text is the reason it was
        // refused.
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
    // With one shard the product of the hash and 1 stays below 2^64, so its high 64 bits, the
    // shard, are 0.
    EXPECT_EQ(Project_Shard_Of(u"a"_qs, 1), 0);
    // The key is hashed as UTF-8, the non-ASCII letter counting as its two bytes, and the shard is
    // the high 64 bits of hash times count.
    EXPECT_EQ(Project_Shard_Of(u"clients/b\u00e4cker.pgwr"_qs, 7),
              int((static_cast<unsigned __int128>(Fnv1a64(QByteArray("clients/b\xc3\xa4" "cker.pgwr"))) * 7) >> 64));
    // The same project under two mount points has the same key.
    EXPECT_EQ(Folder_Project_Shard_Key(u"/mnt/a/projects"_qs, u"/mnt/a/projects/x/shop.pgwr"_qs), u"x/shop.pgwr"_qs);
    // A trailing slash on the folder does not change the key: both calls give the path relative to
    // the folder.
    EXPECT_EQ(Folder_Project_Shard_Key(u"/srv/p/"_qs, u"/srv/p/x/shop.pgwr"_qs), u"x/shop.pgwr"_qs);
}

TEST(ProjectShard, NamesWithRepeatedPartsSpreadOverEveryShard)
{
    // Names such as "client3/site3.pgwr" once all fell into two shards of four.
    for (int count : {2, 4, 8, 3, 7}) {
        // Counts how many of 1000 names land in each shard; the names cycle through only 50 client
        // numbers, so parts repeat.
        std::vector<int> sizes(size_t(count), 0);
        for (int i = 0; i < 1000; ++i)
            ++sizes[size_t(Project_Shard_Of(QStringLiteral("client%1/site%2.pgwr").arg(i % 50).arg(i), count))];
        // Each shard must hold between three and five quarters of an even share; for three shards
        // that is 1000 / 3 = 333, giving bounds 249 and 416 in integer arithmetic.
        for (int size : sizes) {
            EXPECT_GT(size, 1000 / count * 3 / 4) << "N = " << count;
            EXPECT_LT(size, 1000 / count * 5 / 4) << "N = " << count;
        }
        // Forty names whose client and site numbers are equal; every shard must receive at least
        // one of them.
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
    // Of the 60 projects, 12 are switched off and 7 more (7, 14, 21, 28, 42, 49, 56) were measured
    // an hour ago, so 41 are due; 0 and 35 meet both rules, but the switched-off test is applied
    // first.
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
    // A monitored, never-measured file without the .pgwr ending; the equality below shows it is
    // not listed.
    writeFile(dir.filePath(u"notes.txt"_qs), monitored(""));
    // One fixed instant for every call, so all shards judge dueness at the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int count : {1, 3, 7}) {
        QSet<QString> seen;
        // Walking every index of the same count must reach each due project exactly once: a file
        // seen twice fails on the spot, and the union is compared with the due set.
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
    // A fixed now, so each case's distance from it is known; the 24-hour cases sit one second
    // inside and exactly on the boundary.
    const QDateTime now = QDateTime::fromString(u"2026-12-13T12:00:00Z"_qs, Qt::ISODate);
    struct Case {
        QByteArray text;
        bool enabled, due;
    };
    // 13:00 at +02:00 is 11:00 UTC, one hour before now, so not due; an unparsable time reads as
    // never measured, so due; the lower-case, padded, quoted entry with CRLF line ends still reads
    // as enabled; a header after 4090 characters of a value on the same line stays part of that
    // value, while one on its own line after 9000 characters is still found.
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
        // The peek is checked against the key read through the full INI reader, field by field, in
        // every case.
        const TProjectMonitorKey peeked = Peek_Project_Monitor_Key(file);
        const TProjectMonitorKey read = Read_Project_Monitor_Key(TIniFile(file).Read());
        EXPECT_EQ(peeked.Enabled, c.enabled) << c.text.toStdString();
        EXPECT_EQ(peeked.IsDue(now), c.due) << c.text.toStdString();
        EXPECT_EQ(read.Enabled, peeked.Enabled) << c.text.toStdString();
        EXPECT_EQ(read.LastMeasured, peeked.LastMeasured) << c.text.toStdString();
    }
    // A file that does not exist reads as switched off instead of failing.
    EXPECT_FALSE(Peek_Project_Monitor_Key(dir.filePath(u"missing.pgwr"_qs)).Enabled);
}

// Names that are no regular file are never read (a FIFO would block, a
// device never end): each is reported, and the readable projects are due.
TEST(DueFolderProjects, ProjectsThatCannotBeReadAreReportedNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fine = dir.filePath(u"fine.pgwr"_qs);
    writeFile(fine, monitored(""));
    const QString fifo = dir.filePath(u"fifo.pgwr"_qs);
    // A named pipe under a project name; opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A symbolic link to the FIFO is reported as a FIFO too, so the type is judged on the link's
    // target.
    ASSERT_TRUE(QFile::link(fifo, dir.filePath(u"link-to-fifo.pgwr"_qs)));
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, dir.filePath(u"zero.pgwr"_qs)));
    ASSERT_TRUE(QFile::link(u"/dev/urandom"_qs, dir.filePath(u"random.pgwr"_qs)));
    const QString locked = dir.filePath(u"locked.pgwr"_qs);
    writeFile(locked, monitored(""));
    // Removes every permission, so an ordinary user's read fails with Permission denied.
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    const bool root = ::geteuid() == 0; // root reads the file whatever its mode
    // A name whose bytes are not UTF-8.
    const QByteArray latin1Name = QFile::encodeName(dir.path()) + "/caf\xe9.pgwr";
    {
        // Made with open() on raw bytes so that the name keeps its non-UTF-8 byte on disk.
        const int fd = ::open(latin1Name.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, monitored("").constData(), size_t(monitored("").size())), monitored("").size());
        ::close(fd);
    }

    QElapsedTimer clock;
    clock.start();
    QList<TUnreadableProject> unreadable;
    // The whole folder as one shard, scheduled rhythm; each project that cannot be read is added
    // to the list passed by pointer.
    const QStringList due = Due_Folder_Projects(dir.path(), TProjectShard(), QDateTime::currentDateTimeUtc(),
                                                TDueRhythm::Scheduled, &unreadable);
    // A blocked read of the FIFO or an endless read of a device would run past this bound.
    EXPECT_LT(clock.elapsed(), 5000);
    // Under root the file without permissions is still readable and due, so it joins fine.pgwr;
    // otherwise only fine.pgwr is due.
    EXPECT_EQ(due, root ? QStringList({fine, locked}) : QStringList({fine}));
    QStringList reported;
    for (const TUnreadableProject &project : unreadable) {
        // Compared by file name and reason, then sorted, so the order in which the folder yields
        // names does not matter.
        reported << QFileInfo(project.Project).fileName() + u": "_qs + project.Reason;
    }
    const QStringList expected = {
        u"caf\ufffd.pgwr: its path is not valid UTF-8, so it cannot be opened; rename it"_qs,
        u"fifo.pgwr: it is a FIFO (named pipe), not a regular file"_qs,
        u"link-to-fifo.pgwr: it is a FIFO (named pipe), not a regular file"_qs,
        u"random.pgwr: it is a device, not a regular file"_qs,
        u"zero.pgwr: it is a device, not a regular file"_qs,
    };
    QStringList sorted = reported;
    sorted.sort();
    QStringList withLocked = expected;
    if (!root)
        withLocked.append(u"locked.pgwr: cannot be read: Permission denied"_qs);
    withLocked.sort();
    EXPECT_EQ(sorted, withLocked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);

    // A claim never reads such a file either.
    QString error;
    // A claim on the FIFO fails instead of blocking, and its error text names the file type.
    EXPECT_EQ(Claim_Folder_Project(fifo, QDateTime::currentDateTimeUtc(), error), TClaimResult::Failed);
    EXPECT_TRUE(error.contains(u"FIFO"_qs)) << error.toStdString();
}

TEST(ProjectMonitorKey, SwitchingOnGoesBeforeTheHistoryAndKeepsIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.pgwr"_qs);
    const QByteArray history = "[Monitoring Set 1]\r\nKeyword=shoes\r\n; kept\r\n2026-12-01=3\r\n";
    writeFile(file, "[Web Page]\r\nMy web page address=https://shop.example/\r\n" + history);
    // Switching on writes a [Monitoring] section with Enabled=1 directly before the first history
    // set, keeping CRLF line ends and the history, comment line included, byte for byte.
    ASSERT_EQ(Set_Project_Monitoring(file, true), QString());
    EXPECT_EQ(readFile(file),
              "[Web Page]\r\nMy web page address=https://shop.example/\r\n[Monitoring]\r\nEnabled=1\r\n" + history);
    // Switching off rewrites the same section in place to Enabled=0, still ahead of the history.
    ASSERT_EQ(Set_Project_Monitoring(file, false), QString());
    EXPECT_TRUE(readFile(file).contains("[Monitoring]\r\nEnabled=0\r\n[Monitoring Set 1]"));
    // A missing project gives an error text, and the next check shows the file is not created by
    // it.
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
    // The project was last measured twelve days before now, so it is due; the claim stamps Last
    // Measured with now.
    EXPECT_EQ(Claim_Folder_Project(on, now, error), TClaimResult::Claimed);
    EXPECT_EQ(Peek_Project_Monitor_Key(on).LastMeasured, now);
    const QByteArray stamped = readFile(on);
    // The bytes and modification time are kept to show that the refused claim below leaves the
    // file untouched.
    const QDateTime written = QFileInfo(on).lastModified();
    // One hour after the stamp is inside the 24 hours, so the claim is refused as not due.
    EXPECT_EQ(Claim_Folder_Project(on, now.addSecs(3600), error), TClaimResult::NotDue);
    // A project not claimed is not written at all.
    EXPECT_EQ(readFile(on), stamped);
    EXPECT_EQ(QFileInfo(on).lastModified(), written);
    // A day later the stamp is exactly 24 hours old, which counts as due.
    EXPECT_EQ(Claim_Folder_Project(on, now.addDays(1), error), TClaimResult::Claimed);
    // A switched-off project is refused as not due even though it was never measured.
    EXPECT_EQ(Claim_Folder_Project(off, now, error), TClaimResult::NotDue);
    // A missing project is Gone, and the claim does not create it.
    EXPECT_EQ(Claim_Folder_Project(dir.filePath(u"gone.pgwr"_qs), now, error), TClaimResult::Gone);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"gone.pgwr"_qs)));
    // Stamping leaves the project's other sections in front unchanged.
    EXPECT_TRUE(readFile(on).startsWith(kProject));
}

// One rule for both ways a measuring time is kept: the list's local
// date-time and the project file's UTC key.
TEST(DueRule, DueTwentyFourWholeHoursAfterTheLastMeasurement)
{
    // The milliseconds in now make the cases exact to the millisecond: one millisecond short of 24
    // hours is not due.
    const QDateTime now = utc("2026-02-10T12:34:56.789Z");
    struct Case {
        const char *label;
        qint64 msecsEarlier;
        bool due;
        bool dueForASchedule; // a run started at a fixed time each day
    };
    // Plain dueness needs a full 24 hours; the scheduled rhythm accepts 20 hours or more, so a run
    // at yesterday's clock time that starts a few seconds earlier still measures; a time in the
    // future is due under both.
    for (const Case &c : {Case{"just now", 0, false, false},
                          Case{"19 hours 59 minutes ago", 20 * 3600000LL - 60000, false, false},
                          Case{"exactly 20 hours ago", 20 * 3600000LL, false, true},
                          Case{"yesterday's run, a few seconds later today", 24 * 3600000LL - 5000, false, true},
                          Case{"one millisecond short", 24 * 3600000LL - 1, false, true},
                          Case{"exactly 24 hours ago", 24 * 3600000LL, true, true},
                          Case{"25 hours ahead (clock set back)", -25 * 3600000LL, true, true}}) {
        // Negative offsets put the measurement after now, the case of a clock set back.
        const QDateTime then = now.addMSecs(-c.msecsEarlier);
        EXPECT_EQ(Is_Measurement_Due(then, now), c.due) << c.label;
        EXPECT_EQ(Is_Measurement_Due(then, now, TDueRhythm::Scheduled), c.dueForASchedule) << c.label << ", scheduled";
        EXPECT_EQ((TProjectMonitorKey{true, then}.IsDue(now, TDueRhythm::Scheduled)), c.dueForASchedule) << c.label;
        // Turned into the list's TDateTime and back, the same instant must give the same answer as
        // the file's QDateTime.
        EXPECT_EQ(Is_Measurement_Due(Listed_Measuring_Time(DateTimeFromQDateTime(then)), now), c.due)
            << c.label << ", as the list keeps it";
        EXPECT_EQ((TProjectMonitorKey{true, then}.IsDue(now)), c.due) << c.label << ", as the file keeps it";
        EXPECT_FALSE((TProjectMonitorKey{false, then}.IsDue(now))) << c.label << ", switched off";
    }
    // Never measured, or a list time that is no date-time: due.
    EXPECT_TRUE(Is_Measurement_Due(QDateTime(), now));
    // Zero, NaN and a huge value are treated as no valid time, so each counts as due.
    for (TDateTime stamp : {0.0, std::nan(""), 1e300})
        EXPECT_TRUE(Is_Measurement_Due(Listed_Measuring_Time(stamp), now)) << stamp;
}

// The list's times are local; across a change of clock they count the hours
// that passed, as the file's UTC times do, not the hours the clock shows.
TEST(DueRule, ListTimesAreComparedInUtcAcrossAClockChange)
{
    // Every case below runs with local time in Berlin, and the earlier zone comes back when the
    // test ends.
    const TLocalZone berlin("Europe/Berlin");
    struct Case {
        const char *label;
        QDateTime measured; // local time in Berlin
        QDateTime now;
        bool due;
    };
    // Spring: 12:00 local at UTC+1 is 11:00 UTC, so 10:00 UTC the next day is 23 hours later and
    // not due, and 11:00 UTC is 24; autumn: 12:00 at UTC+2 is 10:00 UTC, so 10:00 UTC the next day
    // is 24 hours and one second less is not.
    const Case cases[] = {
        // Clocks go forward on 29 March 2026: noon to noon is 23 hours.
        {"noon to noon, spring", QDateTime(QDate(2026, 3, 28), QTime(12, 0)), utc("2026-03-29T10:00:00Z"), false},
        {"24 hours later, spring", QDateTime(QDate(2026, 3, 28), QTime(12, 0)), utc("2026-03-29T11:00:00Z"), true},
        // Clocks go back on 25 October 2026: 11 o'clock the next day is 24 hours.
        {"24 hours later, autumn", QDateTime(QDate(2026, 10, 24), QTime(12, 0)), utc("2026-10-25T10:00:00Z"), true},
        {"23 hours later, autumn", QDateTime(QDate(2026, 10, 24), QTime(12, 0)), utc("2026-10-25T09:59:59Z"), false},
    };
    for (const Case &c : cases) {
        // Stops the case when the system lacks the zone's rules, since the offsets would then not
        // be Berlin's.
        ASSERT_EQ(c.measured.offsetFromUtc(), c.measured.date().month() == 3 ? 3600 : 7200) << "no Berlin time zone";
        const TDateTime stamp = DateTimeFromQDateTime(c.measured);
        // The list's stamp comes back as the UTC instant, not as the clock reading, so the clock
        // change does not shift it.
        EXPECT_EQ(Listed_Measuring_Time(stamp), c.measured.toUTC()) << c.label;
        EXPECT_EQ(Is_Measurement_Due(Listed_Measuring_Time(stamp), c.now), c.due) << c.label;
    }
}

using ListedClaim = SettingsSandbox;

// The tray monitor's pick: the first due project of the list that it can
// claim, stamped so that no other claim takes it today.
TEST_F(ListedClaim, TheNextDueProjectInListOrderIsClaimedAndStamped)
{
    const QString recent = MakeProject("recent.pgwr"), passed = MakeProject("passed.pgwr"),
                  first = MakeProject("first.pgwr"), second = MakeProject("second.pgwr");
    // The four projects are added in this order, the order in which the pick walks the list.
    TMonitoredProjects &list = MonitoredProjects();
    for (const QString &file : {recent, passed, first, second})
        list.AddMonitored(file);
    const QDateTime now = utc("2026-12-13T12:00:00.250Z");
    // Only recent has a stamp, one hour old, so it is not due; the other three were never
    // measured.
    list.UpdateMeasureTime(recent, DateTimeFromQDateTime(now.addSecs(-3600)));

    // passed is excluded and recent is not due, so first is the earliest project in the list that
    // can be claimed.
    TListedClaim claim = Claim_Next_Listed_Project(now, {passed});
    EXPECT_EQ(claim.Project, first);
    EXPECT_TRUE(claim.Failures.isEmpty());
    // Reloads the list so the check below reads the stored stamp.
    list.Load();
    // The stamp keeps now to the millisecond, the .250 included.
    EXPECT_EQ(Listed_Measuring_Time(list.LastChecked[list.IndexOf(first)]), now);
    QString error;
    // A minute after its stamp, first is no longer due.
    EXPECT_EQ(Claim_Listed_Project(first, now.addSecs(60), error), TClaimResult::NotDue);

    // Each call claims the next project: second, then none while passed is excluded; with no
    // exclusion passed is claimed.
    EXPECT_EQ(Claim_Next_Listed_Project(now, {passed}).Project, second);
    EXPECT_EQ(Claim_Next_Listed_Project(now, {passed}).Project, QString());
    EXPECT_EQ(Claim_Next_Listed_Project(now, {}).Project, passed);
    // A day on, all four are due (recent's stamp is 25 hours old, the others' exactly 24), and
    // recent is first in list order.
    EXPECT_EQ(Claim_Next_Listed_Project(now.addDays(1), {}).Project, recent);

    // Measured on request: stamped when listed, due or not.
    EXPECT_EQ(Stamp_Listed_Project(recent, now, error), TClaimResult::Claimed);
    list.Load();
    EXPECT_EQ(Listed_Measuring_Time(list.LastChecked[list.IndexOf(recent)]), now);
    // A project missing from the list is refused as not due, and a file that does not exist is
    // Gone.
    EXPECT_EQ(Stamp_Listed_Project(MakeProject("unlisted.pgwr"), now, error), TClaimResult::NotDue);
    EXPECT_EQ(Stamp_Listed_Project(root_ + u"/projects/gone.pgwr"_qs, now, error), TClaimResult::Gone);
}
