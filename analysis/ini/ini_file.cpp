/*
 * Puts TIniDocument on disk. Every read parses the whole file afresh through readDocument. Every
 * change runs through changeFile, which holds a lock file, re-reads the file, applies the caller's
 * edit and replaces the file atomically. Each write, delete or erase call is its own locked cycle,
 * so several edits batched into one Update cost one lock and one write.
 */
#include "analysis/ini/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include "analysis/text/windows1252.h"

namespace {

// How long a writer waits for the other program's write to finish.
constexpr int kLockWaitMs = 10000;

// Larger files are not INI files this program wrote; reading one would only
// cost memory.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// The file's content; false when it exists but cannot be read (a missing
// file reads as empty).
bool readDocument(const QString &fileName, TIniDocument &document)
{
    // Reset first, so a failed read leaves the caller an empty document and never a partial one.
    document = TIniDocument();
    QFile file(fileName);
    if (!file.exists())
        return true;
    // Example: a 300 MiB file fails here. Read() then returns an empty document, and a change
    // throws instead of writing.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return false;
    QByteArray bytes = file.readAll();
    // A short read counts as a failure, so a file cut off while being read is never parsed and
    // written back.
    if (bytes.size() != file.size())
        return false;
    // The UTF-8 byte-order mark is removed before decoding. Writing uses toUtf8, which adds none.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    document = TIniDocument::fromText(DecodeUtf8OrWindows1252(bytes));
    return true;
}

} // namespace

TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

TIniDocument TIniFile::Read() const
{
    TIniDocument document;
    if (!readDocument(m_fileName, document))
        return TIniDocument();
    return document;
}

// Each of these reads and parses the whole file again. To read several keys from one consistent
// state, call Read() once and query the document it returns.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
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
    changeFile(change, false);
}

bool TIniFile::UpdateExisting(const std::function<void(TIniDocument &)> &change)
{
    return changeFile(change, true);
}

bool TIniFile::changeFile(const std::function<void(TIniDocument &)> &change, bool onlyExisting)
{
    // The lock sits beside the file as "<name>.lock". It counts as stale after 30 seconds, so a
    // lock left by a program that died is taken over. tryLock gives up after kLockWaitMs. The lock
    // is released when this object goes out of scope, on return or on a throw.
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(kLockWaitMs))
        throw IniFileError(QStringLiteral("Cannot lock \"%1\" for writing").arg(m_fileName).toStdString());
    // Checked under the lock, so another writer cannot delete the file between this check and the
    // write.
    if (onlyExisting && !QFileInfo(m_fileName).isFile())
        return false;

    TIniDocument doc;
    // Throwing here keeps an existing but unreadable file from being replaced by the result of
    // editing an empty document.
    if (!readDocument(m_fileName, doc))
        throw IniFileError(QStringLiteral("Cannot read \"%1\"").arg(m_fileName).toStdString());
    change(doc);

    // QSaveFile writes to a temporary file and renames it over the target on commit, so other
    // readers see either the old content or the new one.
    QSaveFile out(m_fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(doc.toText().toUtf8()) < 0 || !out.commit())
        throw IniFileError(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, out.errorString()).toStdString());
    return true;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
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
