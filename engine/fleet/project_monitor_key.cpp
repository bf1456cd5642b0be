#include "engine/fleet/project_monitor_key.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ini/ini_document.h"
#include "base/ini/ini_file.h"
#include "engine/fleet/due_rule.h"
#include "engine/history/history_sets.h"

namespace {

QDateTime parseTime(QStringView text)
{
    QDateTime time = QDateTime::fromString(text.toString(), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

bool enabledValue(QStringView text)
{
    return text.trimmed() == u"1";
}

// The section name of a header line ("[name]" with blanks around), or a null
// view when the line is no header.
QByteArrayView headerName(QByteArrayView line)
{
    line = line.trimmed();
    if (line.size() < 2 || line.front() != '[')
        return {};
    const qsizetype end = line.indexOf(']');
    if (end < 0)
        return {};
    return line.sliced(1, end - 1).trimmed();
}

QString notRegularFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a project file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a FIFO (named pipe), not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

// Opens `path` for reading only when it is a regular file: opened without
// blocking (a FIFO would wait for a writer), then checked on the descriptor
// itself, so that nothing swapped in between is read.
bool openRegularFile(const QString &path, QFile &file, QString &problem)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            problem = QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = notRegularFile(status.st_mode);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        problem = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return false;
    }
    return true;
}

QByteArrayView unquoted(QByteArrayView value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

bool TProjectMonitorKey::IsDue(const QDateTime &now, TDueRhythm rhythm) const
{
    return Enabled && Is_Measurement_Due(LastMeasured, now, rhythm);
}

TProjectMonitorKey Read_Project_Monitor_Key(const TIniDocument &document)
{
    const QString section = QLatin1String(PROJECT_SECTION_MONITORING);
    TProjectMonitorKey key;
    key.Enabled = enabledValue(document.ReadString(section, QLatin1String(PROJECT_KEY_MONITOR_ENABLED), {}));
    key.LastMeasured = parseTime(document.ReadString(section, QLatin1String(PROJECT_KEY_LAST_MEASURED), {}));
    return key;
}

TProjectMonitorKey Peek_Project_Monitor_Key(const QString &projectFile, QString *problem)
{
    QFile file;
    QString why;
    if (!openRegularFile(projectFile, file, why)) {
        if (problem)
            *problem = why;
        return {};
    }
    // The keys and values looked for are ASCII, so UTF-8 and Windows-1252
    // files are scanned as bytes; anything else is parsed whole.
    const QByteArray start = file.peek(2);
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        if (file.size() > kMaxPeekedProjectBytes) {
            if (problem)
                *problem = QStringLiteral("it is larger than %1 MiB").arg(kMaxPeekedProjectBytes / (1024 * 1024));
            return {};
        }
        return Read_Project_Monitor_Key(TIniFile(projectFile).Read());
    }

    TProjectMonitorKey key;
    bool inSection = false, seenSection = false, seenEnabled = false, seenTime = false;
    // One fixed buffer: a large project is scanned line by line without an
    // allocation per line. The rest of a line longer than the buffer is
    // passed over (no key looked for is that long).
    char buffer[4096];
    bool lineStart = true, first = true;
    qint64 scanned = 0;
    for (;;) {
        const qint64 length = file.readLine(buffer, sizeof buffer);
        if (length <= 0 || (scanned += length) > kMaxPeekedProjectBytes)
            break;
        const bool continued = !lineStart;
        lineStart = buffer[length - 1] == '\n';
        if (continued)
            continue;
        QByteArrayView line(buffer, length);
        if (first && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
        first = false;
        const QByteArrayView name = headerName(line);
        if (!name.isNull()) {
            // The first section of that name is the one read; stop after it.
            if (inSection)
                break;
            inSection = !seenSection && name.compare(PROJECT_SECTION_MONITORING, Qt::CaseInsensitive) == 0;
            seenSection = seenSection || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView keyName = line.first(equals).trimmed();
        const QByteArrayView value = unquoted(line.sliced(equals + 1));
        if (!seenEnabled && keyName.compare(PROJECT_KEY_MONITOR_ENABLED, Qt::CaseInsensitive) == 0) {
            seenEnabled = true;
            key.Enabled = enabledValue(QString::fromLatin1(value));
        } else if (!seenTime && keyName.compare(PROJECT_KEY_LAST_MEASURED, Qt::CaseInsensitive) == 0) {
            seenTime = true;
            key.LastMeasured = parseTime(QString::fromLatin1(value));
        }
    }
    return key;
}

QString Project_File_Read_Problem(const QString &projectFile)
{
    QFile file;
    QString problem;
    openRegularFile(projectFile, file, problem);
    return problem;
}

void Write_Project_Monitor_Enabled(TIniDocument &document, bool enabled)
{
    const QString section = QLatin1String(PROJECT_SECTION_MONITORING);
    const QString value = enabled ? QStringLiteral("1") : QStringLiteral("0");
    if (document.SectionExists(section)) {
        document.WriteString(section, QLatin1String(PROJECT_KEY_MONITOR_ENABLED), value);
        return;
    }
    // A new section goes in front of the first history set (or at the end).
    const QLatin1String historyPrefix(HISTORY_SET_PREFIX);
    int firstSet = -1;
    for (int s = 0; s < document.SectionCount() && firstSet < 0; ++s)
        if (document.SectionNameAt(s).startsWith(historyPrefix))
            firstSet = s;
    if (firstSet < 0) {
        document.WriteString(section, QLatin1String(PROJECT_KEY_MONITOR_ENABLED), value);
        return;
    }
    // Rebuilt from text: the sections after the new one keep every line.
    const QString text = document.toText();
    const QString header = QLatin1Char('[') + document.SectionNameAt(firstSet) + QLatin1Char(']');
    qsizetype at = 0;
    for (;;) {
        at = text.indexOf(header, at);
        if (at < 0 || at == 0 || text[at - 1] == u'\n')
            break;
        ++at;
    }
    if (at < 0) { // a header written with blanks: keep it simple and append
        document.WriteString(section, QLatin1String(PROJECT_KEY_MONITOR_ENABLED), value);
        return;
    }
    const QString lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString inserted = QStringLiteral("[%1]%2%3=%4%2").arg(section, lineEnd, QLatin1String(PROJECT_KEY_MONITOR_ENABLED), value);
    document = TIniDocument::fromText(text.left(at) + inserted + text.mid(at));
}

void Write_Project_Last_Measured(TIniDocument &document, const QDateTime &when)
{
    document.WriteString(QLatin1String(PROJECT_SECTION_MONITORING), QLatin1String(PROJECT_KEY_LAST_MEASURED),
                         when.toUTC().toString(Qt::ISODate));
}

QString Set_Project_Monitoring(const QString &projectFile, bool enabled)
{
    try {
        const bool written = Update_Ini_File(projectFile, [&](TIniDocument &document) {
            Write_Project_Monitor_Enabled(document, enabled);
            return true;
        }, {.MustExist = true});
        if (!written)
            return QStringLiteral("\"%1\": no such project file").arg(projectFile);
    } catch (const IniFileError &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}
