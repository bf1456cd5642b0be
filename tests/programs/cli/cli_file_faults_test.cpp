// Project files, the history and the settings under faults, run as processes:
// a full file system, two writers at once (also through a symbolic link),
// unreadable and oversized files, hostile values and outputs that cannot be
// written. Whatever fails, the old file keeps every byte and the exit status
// and the message say what went wrong.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/cli_process.h"
#include "tests/support/small_filesystem.h"
#include "tests/support/test_files.h"

namespace {

// The program under test, a path fixed at build time.
const QString kCli = QStringLiteral(PW_CLI_PATH);

// A project with a history of `days` days (about 14 bytes each).
QByteArray projectWithHistory(int days)
{
    // The dated lines appended below land in the [Monitoring Set 1] section, because it is the
    // last one.
    QByteArray text = "[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=running shoes\n"
                      "[Monitoring Set 1]\nKeyword=running shoes\nEngine=google.com\nWebsite=https://shop.example/\n";
    const QDate first(2014, 1, 1);
    // Day i gives a line such as 2014-01-01=1 for i = 0. Positions cycle from 1 to 40, so i = 40
    // gives 2014-02-10=1, and each line is 13 or 14 bytes.
    for (int i = 0; i < days; ++i)
        text += first.addDays(i).toString(u"yyyy-MM-dd"_qs).toLatin1() + '=' + QByteArray::number(1 + i % 40) + '\n';
    return text;
}

class CliFileFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        // Readable by a user without privileges, for the tests that drop them.
        QFile::setPermissions(FHome.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // Starts from the caller's environment and points the XDG folders into the temporary home,
        // so no run touches the real user's settings or data.
        FEnvironment = QProcessEnvironment::systemEnvironment();
        setConfigFolder(FHome.filePath(u"config"_qs));
        FEnvironment.insert(u"XDG_DATA_HOME"_qs, FHome.filePath(u"data"_qs));
        FEnvironment.insert(u"XDG_RUNTIME_DIR"_qs, FHome.filePath(u"runtime"_qs));
        // The runtime folder is created with mode 0700, the only mode the XDG base directory rules
        // accept for it.
        QDir().mkpath(FHome.filePath(u"runtime"_qs));
        QFile::setPermissions(FHome.filePath(u"runtime"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // settingsFile() follows this value, so a test that moves the config folder must call this
    // before it reads or writes the settings.
    void setConfigFolder(const QString &folder) { FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, folder); }
    QString settingsFile() const
    {
        return FEnvironment.value(u"XDG_CONFIG_HOME"_qs) + u"/Tallowby/Pagewright.conf"_qs;
    }
    // Every run starts in the temporary home with the fixture's environment.
    CliRun cli(const QStringList &args) const { return RunCliProcess(kCli, args, 60000, FHome.path(), FEnvironment); }
    // The program run through another one (prlimit, setpriv, sh).
    CliRun through(const QString &program, QStringList args) const
    {
        // args must hold kCli and the command itself, after the wrapper's own options.
        return RunCliProcess(program, args, 60000, FHome.path(), FEnvironment);
    }
    QString path(const QString &name) const { return FHome.filePath(name); }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
};

// A command that must write into a folder with no room left: as a full tmpfs
// where one can be mounted, else under a file-size limit smaller than the
// file. Either way the file keeps its bytes and the reason is given.
TEST_F(CliFileFaults, AFullDiskLeavesEveryFileAsItWasAndSaysSo)
{
    TSmallFileSystem small(1024);
    // Without a mount the files go in an ordinary folder, and the limit comes from prlimit below.
    const QString folder = small.Mounted() ? small.Path() : path(u"plain"_qs);
    // The settings path is this config folder plus Tallowby, which must exist before the file is
    // written.
    QDir().mkpath(folder + u"/config/Tallowby"_qs);
    const QString project = folder + u"/shop.pgwr"_qs;
    WriteTestFile(project, projectWithHistory(4000)); // about 55 KB
    // A settings file with 60 monitored projects.
    QByteArray settings = "[General]\nInterfaceLanguage=English\n\n[Settings]\nbrand=Kept\n";
    // Sixty entries, each pairing the project path with a monitored-time value, give the monitor
    // command a list to rewrite.
    for (int i = 0; i < 60; ++i)
        settings += "monitored" + QByteArray::number(i) + '=' + QFile::encodeName(project) + "\nmonitored-time"
                    + QByteArray::number(i) + "=@ByteArray(\\0\\0\\0\\0\\0\\0\\0\\0)\n";
    // Moved before settingsFile() is used, so the settings also live on the small file system.
    setConfigFolder(folder + u"/config"_qs);
    WriteTestFile(settingsFile(), settings);
    const QString csv = path(u"more.csv"_qs);
    QByteArray rows = "keyword,engine,page,date,position\n";
    // 400 rows dated from 2020-01-01 onward, for the import to add to the project.
    for (int i = 0; i < 400; ++i)
        rows += "running shoes,bing.com,https://shop.example/," + QDate(2020, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_qs).toLatin1() + ",3\n";
    WriteTestFile(csv, rows);
    // Only a mounted file system can be filled; the project alone is about 55 KB, far more than
    // the 8 KB passed to FillLeaving.
    if (small.Mounted())
        small.FillLeaving(8 * 1024);

    const QByteArray projectBefore = ReadTestFile(project), settingsBefore = ReadTestFile(settingsFile());
    // Each command rewrites the project or the settings: a keyword change, a history import, a
    // 20000-character value and a removal from the monitored list.
    const QStringList commands[] = {
        {"project", "set", project, "--keyword", "trail shoes"},
        {"history", project, "--import", csv},
        {"settings", "brand", QString(20000, u'b')},
        {"monitor", "--remove", project},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(u' ').left(60).toStdString());
        // prlimit --fsize=4096 sets RLIMIT_FSIZE to 4096 bytes. A write past that limit fails and
        // raises SIGXFSZ, whose default action ends the process, so the expected message appears
        // only if the program outlives that signal.
        const CliRun run = small.Mounted() ? cli(command)
                                           : through(u"prlimit"_qs, QStringList{u"--fsize=4096"_qs, kCli} + command);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.status, -1) << "the program must survive the failed write";
        EXPECT_TRUE(run.err.contains(small.Mounted() ? "the disk is full" : "size allowed")) << run.err.toStdString();
        // Both files are compared after every command, since the settings and the project can each
        // be touched by more than one of them.
        EXPECT_EQ(ReadTestFile(project), projectBefore);
        EXPECT_EQ(ReadTestFile(settingsFile()), settingsBefore);
    }
    // Nothing is left behind beside the files either.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.filter(u".tmp-"_qs), QStringList()) << left.join(u' ').toStdString();
}

TEST_F(CliFileFaults, TwoWritersAtOnceLoseNothing)
{
    const QString project = path(u"shop.pgwr"_qs);
    for (int round = 0; round < 8; ++round) {
        // Each round starts from the same 300-day project, so a change lost in one round cannot
        // hide in the next.
        WriteTestFile(project, projectWithHistory(300));
        QProcess page, keyword;
        page.setProcessEnvironment(FEnvironment);
        keyword.setProcessEnvironment(FEnvironment);
        const QString address = u"https://page-%1.example/"_qs.arg(round), word = u"word %1"_qs.arg(round);
        // Both are started before either is waited for, so the two writes can overlap.
        page.start(kCli, {u"project"_qs, u"set"_qs, project, u"--page"_qs, address});
        keyword.start(kCli, {u"project"_qs, u"set"_qs, project, u"--keyword"_qs, word});
        ASSERT_TRUE(page.waitForFinished(30000) && keyword.waitForFinished(30000));
        EXPECT_EQ(page.exitCode() + keyword.exitCode(), 0);
        const QByteArray after = ReadTestFile(project);
        // A writer that read the file before the other had saved would write back the old value
        // and lose one of these two lines.
        EXPECT_TRUE(after.contains("My web page address=" + address.toLatin1())) << round;
        EXPECT_TRUE(after.contains("Keyword 1=" + word.toLatin1())) << round;
    }
    // Two creations of one new file: exactly one succeeds.
    for (int round = 0; round < 8; ++round) {
        const QString fresh = path(u"new-%1.pgwr"_qs.arg(round));
        QProcess a, b;
        a.setProcessEnvironment(FEnvironment);
        b.setProcessEnvironment(FEnvironment);
        a.start(kCli, {u"project"_qs, u"create"_qs, fresh, u"--page"_qs, u"https://a.example/"_qs});
        b.start(kCli, {u"project"_qs, u"create"_qs, fresh, u"--page"_qs, u"https://b.example/"_qs});
        ASSERT_TRUE(a.waitForFinished(30000) && b.waitForFinished(30000));
        // The successes are counted as a sum of bools: 2 means both created the file, and 0 means
        // neither did.
        EXPECT_EQ(int(a.exitCode() == 0) + int(b.exitCode() == 0), 1) << round;
    }
}

// One project reached through a symbolic link and through its real path is
// one file with one lock: two imports at once keep every row.
TEST_F(CliFileFaults, ImportsThroughALinkAndTheRealPathKeepEveryRow)
{
    const QString project = path(u"shop.pgwr"_qs), link = path(u"link.pgwr"_qs);
    WriteTestFile(project, projectWithHistory(10));
    ASSERT_TRUE(QFile::link(project, link));
    // Two CSV files without a header, each with 20 rows for keyword kw0 or kw1, dated 2021-01-01
    // to 2021-01-20.
    for (int part = 0; part < 2; ++part) {
        QByteArray rows;
        for (int i = 0; i < 20; ++i)
            rows += "kw" + QByteArray::number(part) + ",google.com,https://shop.example/,"
                    + QDate(2021, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_qs).toLatin1() + ",5\n";
        WriteTestFile(path(u"part%1.csv"_qs.arg(part)), rows);
    }
    for (int round = 0; round < 5; ++round) {
        // Restores the 10-day project each round so earlier imports do not add to the counts.
        WriteTestFile(project, projectWithHistory(10));
        QProcess a, b;
        a.setProcessEnvironment(FEnvironment);
        b.setProcessEnvironment(FEnvironment);
        a.start(kCli, {u"history"_qs, link, u"--import"_qs, path(u"part0.csv"_qs)});
        b.start(kCli, {u"history"_qs, project, u"--import"_qs, path(u"part1.csv"_qs)});
        ASSERT_TRUE(a.waitForFinished(30000) && b.waitForFinished(30000));
        EXPECT_EQ(a.exitCode() + b.exitCode(), 0);
        const CliRun exported = cli({u"history"_qs, project});
        // Each exported row is matched after a CRLF, so exactly 20 per keyword means no row from
        // either import was lost or doubled.
        EXPECT_EQ(exported.out.count("\r\nkw0,"), 20) << round;
        EXPECT_EQ(exported.out.count("\r\nkw1,"), 20) << round;
        // A write that replaced the link with a new file would leave a regular file at this path.
        EXPECT_TRUE(QFileInfo(link).isSymLink()); // the link itself stays a link
    }
}

// A project that cannot be read, or is over the size limit, is refused with
// status 2 by every command that reads it, not shown as an empty project.
TEST_F(CliFileFaults, UnreadableAndOversizedProjectsExitTwo)
{
    const QString big = path(u"big.pgwr"_qs);
    WriteTestFile(big, projectWithHistory(3));
    // truncate extends the 3-day project with zero bytes to 257 MiB, just past the 256 MB limit,
    // without writing the data.
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), 257LL * 1024 * 1024), 0);
    const QString locked = path(u"locked.pgwr"_qs);
    WriteTestFile(locked, projectWithHistory(3));
    // An empty permission set gives mode 000, so only root can still read the file.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // As root every file is readable: the unreadable case runs as "nobody".
    const bool root = ::geteuid() == 0;
    // setpriv is used to run the unreadable case as nobody when the test itself runs as root.
    const bool canDrop = !QStandardPaths::findExecutable(u"setpriv"_qs).isEmpty();

    struct Case {
        QStringList args; // %1: the project
    };
    const Case cases[] = {{{"project", "show", "%1"}},
                          {{"history", "%1"}},
                          {{"charts", "%1", "--output", "%2"}},
                          {{"monitor", "%1"}},
                          {{"analyze", "--project", "%1"}}};
    for (const Case &c : cases) {
        for (const QString &file : {big, locked}) {
            SCOPED_TRACE((c.args.join(u' ') + u' ' + file).toStdString());
            QStringList args;
            for (const QString &arg : c.args)
                args << QString(arg).replace(u"%1"_qs, file).replace(u"%2"_qs, path(u"charts"_qs));
            CliRun run;
            if (file == locked && root) {
                if (!canDrop) {
                    // Reported as a failure, not a skip, so a root run without setpriv cannot pass
                    // with this case unchecked.
                    ADD_FAILURE() << "running as root without setpriv: the unreadable case cannot be run";
                    continue;
                }
                // The permissions set in SetUp let nobody reach the home, yet nobody still cannot
                // read the 000 file.
                run = through(u"setpriv"_qs, QStringList{u"--reuid=nobody"_qs, u"--regid=nogroup"_qs,
                                                         u"--clear-groups"_qs, kCli} + args);
            } else {
                run = cli(args);
            }
            EXPECT_EQ(run.status, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(file == big ? "larger than 256 MB" : "Permission denied")) << run.err.toStdString();
            // Empty standard output shows that nothing was printed as if the project were empty.
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
    }
}

TEST_F(CliFileFaults, LineBreaksInValuesAreRefusedAndTheFileStaysAsItWas)
{
    const QString project = path(u"shop.pgwr"_qs);
    WriteTestFile(project, projectWithHistory(5));
    const QByteArray before = ReadTestFile(project);
    // Three options times three values gives nine runs; each value carries a CR, an LF or both,
    // aiming to start a new section or key.
    for (const char *option : {"--keyword", "--page", "--competitor"})
        for (const char *value : {"evil\n[Monitoring Set 1]", "a\rb", "x\r\nKeyword 2=y"}) {
            SCOPED_TRACE(option);
            const CliRun run = cli({u"project"_qs, u"set"_qs, project, QString::fromLatin1(option), QString::fromLatin1(value)});
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.contains("line break")) << run.err.toStdString();
            // The file is compared after every refusal, not only at the end.
            EXPECT_EQ(ReadTestFile(project), before);
        }
}

// A change writes only the keys its options name: everything else keeps its
// bytes, whatever the file's encoding.
TEST_F(CliFileFaults, SetKeepsTheBytesOfEveryLineItDoesNotName)
{
    const QString longAddress = u"https://shop.example/"_qs + QString(3000, u'a');
    // CRLF endings, a 3000-character address, quotes, and spaces around a value are all bytes the
    // change must leave alone.
    const QString text = u"[Web Page]\r\nMy web page address="_qs + longAddress
                         + u"\r\n[Keywords]\r\nKeyword 1=\"running shoes\"\r\nKeyword 2=  café crème  \r\n"_qs;
    // A UTF-16 copy starts with the byte-order mark FF FE; each QChar is copied in memory order.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text)
        utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2); // little endian, as on the test machines
    QByteArray windows1252 = text.toUtf8();
    // The Windows-1252 copy swaps the two-byte UTF-8 forms of é and è for the single bytes E9 and
    // E8.
    windows1252.replace("caf\xC3\xA9 cr\xC3\xA8me", "caf\xE9 cr\xE8me");
    for (const QByteArray &before : {text.toUtf8(), windows1252, utf16}) {
        const QString project = path(u"shop.pgwr"_qs);
        WriteTestFile(project, before);
        // show must read the keyword in each of the three encodings before set is tried.
        const CliRun shown = cli({u"project"_qs, u"show"_qs, project});
        EXPECT_TRUE(shown.out.contains("running shoes")) << shown.out.toStdString();
        ASSERT_EQ(cli({u"project"_qs, u"set"_qs, project, u"--competitor"_qs, u"https://rival.example/"_qs}).status, 0);
        const QByteArray after = ReadTestFile(project);
        const QString line = u"Competitor website 1=https://rival.example/\r\n"_qs;
        // The new line is expected in the file's own encoding: UTF-8 bytes, or two bytes per
        // character after FF FE.
        QByteArray added = line.toUtf8();
        if (before.startsWith("\xFF\xFE")) {
            added.clear();
            for (QChar c : line)
                added += QByteArray(reinterpret_cast<const char *>(&c), 2);
        }
        QByteArray expected = before;
        // The new key is expected at the end of [Web Page], just before [Keywords]; in UTF-16 the
        // search is for [Key with a zero byte after each character.
        const qsizetype keywords = before.startsWith("\xFF\xFE") ? before.indexOf(QByteArray("[\0K\0e\0y", 8))
                                                                 : before.indexOf("[Keywords]");
        expected.insert(keywords, added);
        // The whole file must equal the old bytes with only that line added.
        EXPECT_EQ(after, expected);
    }
}

TEST_F(CliFileFaults, OutputsThatCannotBeWrittenExitFour)
{
    const QString project = path(u"shop.pgwr"_qs);
    WriteTestFile(project, projectWithHistory(30));

    // Standard output on a full device.
    const CliRun full = through(u"sh"_qs, {u"-c"_qs, u"exec \"$0\" history \"$1\" > /dev/full"_qs, kCli, project});
    EXPECT_EQ(full.status, 4);
    EXPECT_TRUE(full.err.contains("cannot write the output")) << full.err.toStdString();

    // A page name that is a link to someone else's file is not written through.
    const QString charts = path(u"charts"_qs), victim = path(u"victim.txt"_qs);
    QDir().mkpath(charts);
    WriteTestFile(victim, "precious");
    // The chart page's file name in the output folder is a link to victim.txt, which must keep its
    // bytes.
    ASSERT_TRUE(QFile::link(victim, charts + u"/Monitoring Charts.html"_qs));
    const CliRun linked = cli({u"charts"_qs, project, u"--output"_qs, charts});
    EXPECT_EQ(linked.status, 4);
    EXPECT_TRUE(linked.err.contains("symbolic link")) << linked.err.toStdString();
    EXPECT_TRUE(linked.out.isEmpty());
    EXPECT_EQ(ReadTestFile(victim), QByteArray("precious"));

    // A full disk: no page path printed, nothing half written.
    TSmallFileSystem small(2048);
    // Skipping here still keeps the results of the checks above.
    if (!small.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root): the full-disk page is not checked";
    // With the mount filled, the chart page cannot be written and must not be left half written.
    small.FillLeaving(2048);
    const CliRun noRoom = cli({u"charts"_qs, project, u"--output"_qs, small.Path()});
    EXPECT_EQ(noRoom.status, 4);
    EXPECT_TRUE(noRoom.err.contains("the disk is full")) << noRoom.err.toStdString();
    EXPECT_TRUE(noRoom.out.isEmpty()) << noRoom.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(small.Path() + u"/Monitoring Charts.html"_qs));
}

TEST_F(CliFileFaults, SettingsArePrivateFromCreationAndRefuseHostileValues)
{
    // A permissive umask: the file is still never readable by others.
    const CliRun stored = through(u"sh"_qs, {u"-c"_qs, u"umask 0; exec \"$0\" settings popularity-word sesame"_qs, kCli});
    ASSERT_EQ(stored.status, 0) << stored.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &st), 0);
    // Only the permission bits are compared: 0600 means read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const QString fifo = path(u"fifo"_qs);
    // A FIFO blocks any reader until a writer opens it, and /dev/zero never ends: both must be
    // refused as not regular files.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QStringList args;
        const char *message;
    };
    // The url cases try a javascript scheme, also in mixed case with an encoded line feed; the
    // analyze case passes it as --brand-url.
    const Case cases[] = {
        {{"settings", "ca-certificates", "/dev/zero"}, "not a regular file"},
        {{"settings", "ca-certificates", fifo}, "not a regular file"},
        {{"settings", "url", "javascript:alert(1)"}, "http or https"},
        {{"settings", "url", "JavaScript://%0Aalert(1)"}, "http or https"},
        {{"analyze", "--brand-url", "javascript:alert(1)", "--page", "https://a.example/"}, "http or https"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // After the refusals, an https address is still accepted.
    EXPECT_EQ(cli({u"settings"_qs, u"url"_qs, u"https://brand.example/"_qs}).status, 0);
}

// One damaged measuring time stops nothing: it is named in a warning and the
// list can still be listed and changed.
TEST_F(CliFileFaults, AMalformedMeasuringTimeIsSkippedWithAWarning)
{
    const QString a = path(u"a.pgwr"_qs), b = path(u"b.pgwr"_qs);
    WriteTestFile(a, projectWithHistory(1));
    WriteTestFile(b, projectWithHistory(1));
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    // monitored-time0 is a bare number instead of the @ByteArray form used for monitored-time1.
    WriteTestFile(settingsFile(), "[Settings]\nmonitored0=" + QFile::encodeName(a) + "\nmonitored-time0=45000.5\nmonitored1="
                                      + QFile::encodeName(b) + "\nmonitored-time1=@ByteArray(\\0\\0\\0\\0\\0\\0\\0\\0)\n");
    const CliRun listed = cli({u"monitor"_qs, u"--list"_qs});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    // The project with the damaged time is listed, tab-separated, as never measured and due.
    EXPECT_TRUE(listed.out.contains(a.toUtf8() + "\tnever\tdue")) << listed.out.toStdString();
    EXPECT_TRUE(listed.err.contains(settingsFile().toUtf8())) << listed.err.toStdString();
    // The warning names the settings file and the key as group/key.
    EXPECT_TRUE(listed.err.contains("Settings/monitored-time0")) << listed.err.toStdString();

    const CliRun removed = cli({u"monitor"_qs, u"--remove"_qs, a});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    const CliRun after = cli({u"monitor"_qs, u"--list"_qs});
    EXPECT_FALSE(after.out.contains(a.toUtf8()));
    EXPECT_TRUE(after.out.contains(b.toUtf8()));
    // No warning appears after the removal, so removing a project must drop its damaged time entry
    // as well.
    EXPECT_TRUE(after.err.isEmpty()) << after.err.toStdString();
}

// CSV from a spreadsheet program on Windows: "café crème" stays the project's
// keyword, and an import twice adds no set.
TEST_F(CliFileFaults, CsvInEitherEncodingRoundTrips)
{
    const QString project = path(u"shop.pgwr"_qs);
    WriteTestFile(project, "[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=caf\xC3\xA9 cr\xC3\xA8me\n");
    // Every row shares this tail of engine, page, date and position, so each import describes one
    // measurement of one set.
    const QByteArray row = ",google.com,https://shop.example/,2024-05-01,4\r\n";
    // Only the Windows-1252 file has a header row; é and è are single bytes there.
    WriteTestFile(path(u"w1252.csv"_qs), "keyword,engine,page,date,position\r\ncaf\xE9 cr\xE8me" + row);
    WriteTestFile(path(u"utf8.csv"_qs), "caf\xC3\xA9 cr\xC3\xA8me" + row);
    // A UTF-8 é followed by a Windows-1252 è is valid in neither encoding alone.
    WriteTestFile(path(u"mixed.csv"_qs), "caf\xC3\xA9 cr\xE8me" + row);
    // The Windows-1252 file is imported twice, around the UTF-8 one; all three must land in one
    // monitoring set without a warning.
    for (const char *name : {"w1252.csv", "utf8.csv", "w1252.csv"}) {
        const CliRun run = cli({u"history"_qs, project, u"--import"_qs, path(QString::fromLatin1(name))});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("warning")) << name;
    }
    const QByteArray stored = ReadTestFile(project);
    EXPECT_EQ(stored.count("[Monitoring Set "), 1) << stored.toStdString();
    // The keyword is written back as UTF-8, matching the project's own text.
    EXPECT_TRUE(stored.contains("Keyword=caf\xC3\xA9 cr\xC3\xA8me\n")) << stored.toStdString();
    const CliRun mixed = cli({u"history"_qs, project, u"--import"_qs, path(u"mixed.csv"_qs)});
    EXPECT_EQ(mixed.status, 0);
    // The mixed file still imports, with a warning on standard error.
    EXPECT_TRUE(mixed.err.contains("warning")) << mixed.err.toStdString();
}

} // namespace
