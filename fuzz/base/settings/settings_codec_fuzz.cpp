// Reads fuzzed bytes as the settings store's file (a user may edit it): every
// value decodes, whatever its text; strings, byte arrays and keys survive
// their own encoding; and a change applied to the lines reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QVariant>

#include "base/ini/ini_document.h"
#include "base/settings/settings_codec.h"
#include "base/text/windows1252.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRoundTrips(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const QVariant back = Settings_Value_From_Text(Settings_String_Text(text));
        check(back.typeId() == QMetaType::QString && back.toString() == text);
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        const QVariant back = Settings_Value_From_Text(Settings_Bytes_Text(bytes));
        check(back.typeId() == QMetaType::QByteArray && back.toByteArray() == bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeUtf8OrWindows1252(bytes);

    // The whole input as one value's and one key's text, and as a value.
    checkRoundTrips(Settings_Value_From_Text(text));
    checkRoundTrips(text);
    checkRoundTrips(bytes);
    const QString key = Settings_Key_From_Text(text);
    check(Settings_Key_From_Text(Settings_Key_Text(key)) == key);
    check(Settings_Key_From_Text(Settings_Key_Text(text)) == text);

    // The input as a store: every value reads, strings and bytes round-trip.
    TIniDocument document = TIniDocument::fromText(text);
    const TSettingsValues stored(document);
    const QList<QString> keys = stored.Keys();
    for (const QString &each : keys) {
        check(stored.Contains(each));
        checkRoundTrips(stored.Value(each));
    }

    // A change of the lines reads back, before and after writing the text.
    const QString changedKey = key.isEmpty() || key.startsWith(u'/') || key.endsWith(u'/') || key.contains(u"//")
                                   ? QStringLiteral("Settings/fuzz")
                                   : key;
    TSettingsChanges changes;
    changes.SetString(changedKey, text);
    if (!keys.isEmpty() && keys.front() != changedKey)
        changes.Remove(keys.front());
    changes.ApplyTo(document);
    for (const TIniDocument &changed : {document, TIniDocument::fromText(document.toText())}) {
        const TSettingsValues after(changed);
        check(after.Value(changedKey) == QVariant(text));
        check(keys.isEmpty() || keys.front() == changedKey || !after.Contains(keys.front()));
    }
    return 0;
}
