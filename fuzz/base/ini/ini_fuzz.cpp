// Reads fuzzed bytes as an INI file (project files and the engine catalogue
// come from outside), reads every section and key back, edits it and checks
// that the edits are found again and that the text survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "base/ini/ini_document.h"
#include "base/text/windows1252.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A name the editing functions can take: one line, no brackets, no "=".
QString sane(QString name)
{
    for (QChar &c : name)
        if (c == u'\n' || c == u'\r' || c == u'[' || c == u']' || c == u'=' || c == u';')
            c = u'_';
    return name.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeUtf8OrWindows1252(bytes);
    TIniDocument document = TIniDocument::fromText(text);

    QStringList keys;
    for (const QString &section : document.ReadSections()) {
        check(document.SectionExists(section));
        for (const QString &key : document.ReadSection(section)) {
            check(document.ReadString(section, key, QString()).size() <= TIniDocument::MaxValueLength);
            (void)document.ReadInteger(section, key, -1);
            keys.append(key);
        }
        (void)document.ReadSectionValues(section);
    }

    // Written out and read again, the document has the same sections.
    const TIniDocument reread = TIniDocument::fromText(document.toText());
    check(reread.ReadSections() == document.ReadSections());

    const QString section = sane(text.left(16));
    const QString key = sane(text.mid(16, 16));
    if (!section.isEmpty() && !key.isEmpty()) {
        document.WriteString(section, key, text.mid(32, 64).split(u'\n').front());
        check(document.ValueExists(section, key));
        document.WriteInteger(section, key, int(size));
        check(document.ReadInteger(section, key, -1) == int(size));
        document.DeleteKey(section, key);
        check(!document.ValueExists(section, key));
        document.EraseSection(section);
        check(!document.SectionExists(section));
    }
    for (const QString &existing : keys.mid(0, 4))
        document.DeleteKey(document.ReadSections().value(0), existing);
    (void)document.toText();
    return 0;
}
