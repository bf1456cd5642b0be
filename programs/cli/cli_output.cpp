/*
 * Holds the commands' shared terminal helpers: a bounded file reader, plain and checked writers,
 * line escaping and JSON error output. CliWrite ignores write failures, while CliWriteOutput
 * flushes and reports them by errno.
 */
#include "programs/cli/cli_output.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include "base/ini/atomic_file_write.h"

#include <algorithm>

namespace {

QString TooLarge(const QString &path, qint64 size, bool exact)
{
    // Megabytes with one decimal: 314572800 bytes shows as "300.0".
    const QString shown = QString::number(double(size) / (1024.0 * 1024.0), 'f', 1);
    return exact ? QStringLiteral("\"%1\" is %2 MB (%3 bytes); files over 256 MB are refused")
                       .arg(path, shown, QString::number(size))
                 : QStringLiteral("\"%1\" is over 256 MB; files over 256 MB are refused").arg(path);
}

} // namespace

bool CliReadInputFile(const QString &path, QByteArray &bytes, QString &error)
{
    bytes.clear();
    QFile file(path);
    const auto cannotRead = [&] {
        error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        bytes.clear();
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead();
    // A regular file says its size; devices and pipes say 0 and are read
    // until the limit shows.
    if (!file.isSequential() && file.size() > kCliInputFileLimit) {
        error = TooLarge(path, file.size(), true);
        return false;
    }
    const qint64 chunk = 1024 * 1024;
    // At most the limit plus one byte is read, and that extra byte tells an over-long source from
    // one exactly at the limit. At exactly 256 MB, want becomes 1, read gives 0 and the file is
    // accepted; one more byte makes the size limit+1 and it is refused.
    while (bytes.size() <= kCliInputFileLimit) {
        const qint64 want = std::min<qint64>(chunk, kCliInputFileLimit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        // The buffer grows ahead of each read and shrinks back to what arrived, so a short read
        // leaves no unread bytes in it.
        bytes.resize(before + want);
        const qint64 got = file.read(bytes.data() + before, want);
        if (got < 0)
            return cannotRead();
        bytes.resize(before + got);
        if (got == 0) // the end; reading a pipe waits for its writer
            break;
    }
    if (bytes.size() > kCliInputFileLimit) {
        bytes.clear();
        // The size is not given, since a pipe's real length is unknown past the limit.
        error = TooLarge(path, 0, false);
        return false;
    }
    return true;
}

void CliWrite(std::FILE *stream, const QByteArray &utf8)
{
    if (!utf8.isEmpty())
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
}

QString CliWriteOutput(std::FILE *stream, const QByteArray &bytes)
{
    // errno is cleared so a stale value is not reported; when a failure sets none, EIO is
    // reported.
    errno = 0;
    const bool written = bytes.isEmpty() || std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    if (written && std::fflush(stream) == 0 && !std::ferror(stream))
        return {};
    const int error = errno ? errno : EIO;
    // Clearing the error flag keeps a later CliWriteOutput on the same stream from failing on this
    // error.
    std::clearerr(stream);
    return QStringLiteral("cannot write the output: %1").arg(Write_Error_Reason(error));
}

void CliWrite(std::FILE *stream, const QString &text)
{
    CliWrite(stream, text.toUtf8());
}

// The backslash is doubled so an escaped line break can be told from a literal backslash-n in the
// text: a real newline becomes \n, a typed \n becomes \\n.
QString CliEscapeLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        default: out += c; break;
        }
    }
    return out;
}

int CliCommandFailure(std::FILE *err, const char *command, const QString &message, int status)
{
    CliWrite(err, QStringLiteral("pagewright-cli %1: %2\n").arg(QLatin1String(command), message));
    return status;
}

bool CliJsonAsked(const QStringList &args)
{
    for (const QString &argument : args) {
        if (argument == u"--")
            break;
        // "--json=..." also counts. The scan stops at "--", so operands after it never count.
        if (argument == u"--json" || argument.startsWith(u"--json="))
            return true;
    }
    return false;
}

void CliWriteErrorJson(std::FILE *stream, const QString &message)
{
    CliWrite(stream, QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Indented));
}
