/*
 * Buffers output in memory and writes it to File once the buffer reaches 1 MiB, and again at
 * Finish. Finish commits the file; on any failure it cancels writing and puts the file name and
 * error text into `error`.
 */
#include "engine/crawl/crawl_output_file.h"

namespace {
constexpr qsizetype FlushAt = 1 << 20;
}

TCrawlOutputFile::TCrawlOutputFile(const QString &path)
    : File(path)
{
    Failed = !File.open(QIODevice::WriteOnly);
    // The extra 4096 bytes let an append that crosses the threshold avoid a reallocation, as long
    // as it is under 4096 bytes.
    Buffer.reserve(FlushAt + 4096);
}

TCrawlOutputFile &TCrawlOutputFile::operator<<(QStringView text)
{
    Buffer += text.toUtf8();
    if (Buffer.size() >= FlushAt)
        Flush();
    return *this;
}

TCrawlOutputFile &TCrawlOutputFile::operator<<(const char *latin1)
{
    Buffer += latin1;
    if (Buffer.size() >= FlushAt)
        Flush();
    return *this;
}

TCrawlOutputFile &TCrawlOutputFile::operator<<(const QByteArray &utf8)
{
    Buffer += utf8;
    if (Buffer.size() >= FlushAt)
        Flush();
    return *this;
}

void TCrawlOutputFile::Flush()
{
    if (!Failed && File.write(Buffer) != Buffer.size())
        Failed = true;
    // The buffer is cleared even after a failure, so memory stays bounded while later output is
    // dropped.
    Buffer.clear();
}

bool TCrawlOutputFile::Finish(QString &error)
{
    Flush();
    if (Failed || !File.commit()) {
        error = QStringLiteral("%1: %2").arg(File.fileName(), File.errorString());
        File.cancelWriting();
        return false;
    }
    return true;
}
