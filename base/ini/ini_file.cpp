/*
 * Reads and changes INI files on disk through TIniDocument. Each read loads the whole file into a
 * fresh document, so each TIniFile getter reads the file again. Each change goes through
 * Update_Ini_File. It takes a lock file next to the resolved path, reads the current content, lets
 * the caller edit it and writes the result with Write_File_Atomically. The lock is held from
 * before the read until after the write (QLockFile releases it when it leaves scope), so another
 * program's change cannot slip in between. Reads for reading keep only the text; the update path
 * keeps the bytes so untouched lines are written back as they were.
 */
#include "base/ini/ini_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include "base/ini/atomic_file_write.h"

namespace {

// How long a writer waits for the other program's write to finish.
constexpr int kLockWaitMs = 10000;

// Every failure here leaves as IniFileError carrying the message, converted with toStdString
// (UTF-8).
[[noreturn]] void fail(const QString &message)
{
    throw IniFileError(message.toStdString());
}

// The file's content; a missing file reads as empty. Returns why a file that
// exists cannot be read, empty when it was read.
QString readDocument(const QString &fileName, TIniDocument &document,
                     TIniDocument::BytesKept kept = TIniDocument::BytesKept::Yes)
{
    // Resetting first means every early return leaves the caller an empty document rather than an
    // older one.
    document = TIniDocument();
    QFile file(fileName);
    // A missing file is no error: an empty message and an empty document.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString());
    if (!QFileInfo(fileName).isFile())
        return QStringLiteral("Cannot read \"%1\": it is not a regular file").arg(fileName);
    // The limit is shown in MB: 268435456 >> 20 gives 256.
    if (file.size() > kMaxIniFileSize)
        return QStringLiteral("Cannot read \"%1\": it is larger than %2 MB").arg(fileName).arg(kMaxIniFileSize >> 20);
    const QByteArray bytes = file.read(file.size());
    // A short read (the file shrank, or an I/O error) is reported rather than parsed, so an update
    // never writes back partial content.
    if (bytes.size() != file.size() || file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString());
    document = TIniDocument::fromBytes(bytes, kept);
    return {};
}

// Waits up to kLockWaitMs for the lock. QLockFile's own waiting sleeps 100 ms
// and more between attempts, while a change holds the lock for a few
// milliseconds: two programs changing one file in turns would mostly sleep.
bool takeLock(QLockFile &lock)
{
    // tryLock(0) tries once without waiting, and polling every 1 ms lets a waiter take the lock
    // about a millisecond after its release.
    const QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        // An error other than LockFailedError means the lock file could not be made, which waiting
        // cannot help, so the wait ends at once.
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::usleep(1000);
    }
    return true;
}

QString lockProblem(const QString &fileName, const QLockFile &lock)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    // The folder is checked for a write problem only when the lock file could not be made; a
    // reason it gives replaces the generic text.
    QString reason = lock.error() == QLockFile::LockFailedError ? QString() : Folder_Write_Problem(folder);
    if (reason.isEmpty())
        reason = lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("another program is writing it (waited %1 s)").arg(kLockWaitMs / 1000)
                     : QStringLiteral("no lock file can be made in its folder");
    return QStringLiteral("Cannot lock \"%1\" for writing: %2").arg(fileName, reason);
}

} // namespace

bool Update_Ini_File(const QString &fileName, const std::function<bool(TIniDocument &)> &change,
                     const TIniUpdateOptions &options)
{
    // Resolving first makes a link and its target share one lock, and the read and write act on
    // the target.
    const QString path = Resolved_File_Path(fileName);
    QLockFile lock(path + QStringLiteral(".lock"));
    // QLockFile treats a lock file older than 30000 ms as stale and may remove it, so a lock left
    // by a writer that died does not block every later update.
    lock.setStaleLockTime(30000);
    if (!takeLock(lock))
        fail(lockProblem(path, lock));
    // Checked under the lock, so a file just removed by another writer is seen; nothing is
    // written.
    if (options.MustExist && !QFileInfo(path).isFile())
        return false;

    TIniDocument doc;
    // The default BytesKept::Yes lets toBytes copy each untouched line's original bytes.
    const QString readProblem = readDocument(path, doc);
    if (!readProblem.isEmpty())
        fail(readProblem);
    // change may decline by returning false; an exception it throws also leaves before the write,
    // and either way the lock is released with the QLockFile.
    if (!change(doc))
        return false;
    try {
        TAtomicWriteOptions write;
        write.OwnerOnly = options.OwnerOnly;
        Write_File_Atomically(path, doc.toBytes(), write);
    } catch (const TFileWriteError &error) {
        fail(QString::fromStdString(error.what()));
    }
    return true;
}

TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

TIniDocument TIniFile::Read() const
{
    // Any read problem gives an empty document, the same as a missing file; ReadChecked reports
    // the problem instead.
    TIniDocument document;
    // A read for reading: only the text is kept.
    if (!readDocument(m_fileName, document, TIniDocument::BytesKept::No).isEmpty())
        return TIniDocument();
    return document;
}

TIniDocument TIniFile::ReadChecked() const
{
    TIniDocument document;
    const QString problem = readDocument(m_fileName, document, TIniDocument::BytesKept::No);
    if (!problem.isEmpty())
        fail(problem);
    return document;
}

// Same checks in the same order as readDocument, stopping before the content is read.
QString TIniFile::ReadProblem() const
{
    QFile file(m_fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read \"%1\": %2").arg(m_fileName, file.errorString());
    if (!QFileInfo(m_fileName).isFile())
        return QStringLiteral("Cannot read \"%1\": it is not a regular file").arg(m_fileName);
    if (file.size() > kMaxIniFileSize)
        return QStringLiteral("Cannot read \"%1\": it is larger than %2 MB").arg(m_fileName).arg(kMaxIniFileSize >> 20);
    return {};
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    // Each getter reads and parses the whole file anew, so reads in a row may see different
    // versions; one Read() followed by queries on the document gives a single view.
    return Read().ReadString(section, key, defaultValue);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return Read().ReadInteger(section, key, defaultValue);
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Read().SectionExists(section);
}

QStringList TIniFile::ReadSections() const
{
    return Read().ReadSections();
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    return Read().ReadSection(section);
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    return Read().ReadSectionValues(section);
}

void TIniFile::Update(const std::function<void(TIniDocument &)> &change)
{
    // The change always asks for a write, so the file is written even when change altered nothing.
    Update_Ini_File(m_fileName, [&](TIniDocument &doc) {
        change(doc);
        return true;
    });
}

bool TIniFile::UpdateExisting(const std::function<void(TIniDocument &)> &change)
{
    TIniUpdateOptions options;
    options.MustExist = true;
    // With MustExist, Update_Ini_File returns false without writing when the file is gone under
    // the lock.
    return Update_Ini_File(
        m_fileName,
        [&](TIniDocument &doc) {
            change(doc);
            return true;
        },
        options);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Each write is its own locked read-modify-write; several edits in one Update cost one read
    // and one write and land together.
    Update([&](TIniDocument &doc) { doc.WriteString(section, key, value); });
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    Update([&](TIniDocument &doc) { doc.WriteInteger(section, key, value); });
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    Update([&](TIniDocument &doc) { doc.DeleteKey(section, key); });
}

void TIniFile::EraseSection(const QString &section)
{
    Update([&](TIniDocument &doc) { doc.EraseSection(section); });
}
