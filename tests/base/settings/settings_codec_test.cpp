// The settings codec against QSettings itself: a store QSettings wrote reads
// the same through the codec, and what the codec writes QSettings reads as
// its own, text for text, while every line a change does not name keeps its
// bytes.
#include "base/settings/date_time.h"
#include "base/settings/reg_location.h"
#include "tests/support/settings_sandbox.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Gives tests byte-level access to the store file and two readers, QSettings and the codec, whose
// results are both maps from key to QVariant. Differences then shows every key on which the two
// disagree.
class SettingsCodec : public SettingsSandbox {
protected:
    QByteArray StoreBytes() const
    {
        QFile file(SettingsFile());
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void WriteStore(const QByteArray& bytes) const
    {
        // The sandbox folder may not exist yet, so it is created first; Truncate keeps no tail of
        // older, longer content.
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Every value of the store as QSettings reads it, parsing the file afresh
    // (a copy under a new name: QSettings keeps files it has seen).
    QMap<QString, QVariant> ReadByQSettings()
    {
        // copies_ grows with each call, so every read parses a file QSettings has never seen.
        const QString copy = root_ + "/oracle" + QString::number(++copies_) + ".conf";
        EXPECT_TRUE(QFile::copy(SettingsFile(), copy));
        QSettings reader(copy, QSettings::IniFormat);
        QMap<QString, QVariant> values;
        for (const QString& key : reader.allKeys())
            values.insert(key, reader.value(key));
        return values;
    }
    static QMap<QString, QVariant> ReadByCodec()
    {
        const TSettingsValues stored = Open_Reg_Location();
        QMap<QString, QVariant> values;
        for (const QString& key : stored.Keys())
            values.insert(key, stored.Value(key));
        return values;
    }
    // The keys whose values differ (or that only one side has), with both
    // values, one line each; empty when there are none.
    static std::string Differences(const QMap<QString, QVariant>& expected, const QMap<QString, QVariant>& actual)
    {
        QStringList differences;
        QStringList keys = expected.keys() + actual.keys();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            // A key absent on one side reads as the text <missing>, so it shows as a difference
            // against any present value.
            const QVariant a = expected.value(key, QVariant::fromValue(QStringLiteral("<missing>")));
            const QVariant b = actual.value(key, QVariant::fromValue(QStringLiteral("<missing>")));
            // Types are compared on their own, so that equal content under another type, such as
            // text against bytes, still counts as a difference.
            if (a.typeId() != b.typeId() || a != b) {
                QString line;
                // QDebug writes each QVariant with its type, which makes the failure line show
                // what each reader returned.
                QDebug(&line) << key << "expected" << a << "read" << b;
                differences << line;
            }
        }
        return differences.join(u'\n').toStdString();
    }

private:
    int copies_ = 0;
};

// Each int is cut to a char, so 0xff becomes the byte 255; used for byte values and for the
// expected result of the @ByteArray line.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += char(value);
    return bytes;
}

// A store as QSettings writes it, with every kind of value the programs keep:
// it reads the same through the codec; writing every value again changes no
// byte; changing one changes its line only, and QSettings reads the result.
TEST_F(SettingsCodec, AStoreQSettingsWroteReadsTheSameAndChangesOnlyTheLineNamed)
{
    // One value of each shape the programs store: text that needs quoting or escaping, text
    // starting with @, blanks at both ends, control and NUL characters, negative and 64-bit
    // numbers, byte arrays, and keys in nested groups and in non-ASCII, percent-carrying names.
    const QList<std::pair<QString, QVariant>> values = {
        {"InterfaceLanguage", "Deutsch"},
        {"Settings/brand", "Tallowby \"Web\", Inc.; a=b"},
        {"Settings/url", "http://example.org/seo?a=1&b=2"},
        {"Settings/logo", "/home/u/my logo.png"},
        {"Settings/validator", ""},
        {"Settings/popularity-word", "@secret"},
        {"Settings/google-host", "@@twice"},
        {"Settings/diagnostic-folder", " blanks at both ends "},
        {"Settings/browser", QString::fromUtf8("/opt/brøwser 日本/€ \\ back")},
        {"Settings/notification-service", "tab\there\nline\r\x01\x7f"},
        {"Settings/ca-certificates", QString("nul") + QChar(0) + "1f"},
        {"Settings/search-pause", 2000},
        {"Settings/monitored0", "/projects/a, b.pgwr"},
        {"Settings/monitored-time0", DateTimeToBinary(45000.5)},
        {"Settings/monitored1", "/projects/never.pgwr"},
        {"Settings/monitored-time1", DateTimeToBinary(0)},
        {"Settings/monitored-time2", DateTimeToBinary(46369.123456789012)},
        {"Window/Left", -12},
        {"Window/Width", 1280},
        {"Window/State", 2},
        {"Window/Geometry", Bytes({0x01, 0xd9, 0xd0, 0xcb, 0x00, 0x03, 0x00, 0x00, 0x7f, 0x80, 0xff, '0', 'a', ' '})},
        {"Colors/Color 1", Bytes({0xff, 0x00, 0x00, 0x00})},
        {"Colors/Custom Colors/ColorA", "FF00AA"},
        {"Websites/Your Websites/URL_0", "https://shop.example/"},
        {"MRU/MRU1", "/projects/ünïcødé.pgwr"},
        {"notify/notification-" + QString::fromUtf8("прóмо a%2Fb"), DateTimeToBinary(45003.25)},
        {"History/count", Q_INT64_C(1234567890123)},
    };
    {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QSettings older(SettingsFile(), QSettings::IniFormat);
        // Closing this scope destroys the QSettings object, which writes the file before it is
        // read below.
        for (const auto& [key, value] : values)
            older.setValue(key, value);
    }
    const QByteArray written = StoreBytes();
    // Keys without a group go to the [General] section, which is what the codec must read as the
    // root.
    ASSERT_TRUE(written.contains("[General]\nInterfaceLanguage=Deutsch\n")) << written.constData();

    // Read: every value as QSettings reads it, numbers as their text.
    const QMap<QString, QVariant> expected = ReadByQSettings();
    // Every value written is read back by QSettings itself, so the expected map is complete.
    ASSERT_EQ(expected.size(), values.size());
    EXPECT_EQ(Differences(expected, ReadByCodec()), "");
    const TSettingsValues stored = Open_Reg_Location();
    // Numbers come back as their text, which converts to the same int.
    EXPECT_EQ(stored.Value("Settings/search-pause").toInt(), 2000);
    EXPECT_EQ(stored.Value("Window/Left").toInt(), -12);
    // A group counts whether it is a section or a nested subgroup, but not a mere prefix such as
    // Win, and not a key's name.
    EXPECT_TRUE(stored.ContainsGroup("Window"));
    EXPECT_TRUE(stored.ContainsGroup("Colors/Custom Colors"));
    EXPECT_FALSE(stored.ContainsGroup("Win"));
    EXPECT_FALSE(stored.ContainsGroup("Settings/brand"));
    TDateTime checked = 0;
    ASSERT_TRUE(DateTimeFromBinary(stored.Value("Settings/monitored-time0").toByteArray(), &checked));
    EXPECT_EQ(checked, 45000.5);

    // Written again as the programs write them: not a byte changes.
    TSettingsChanges same;
    // Each value is set through the setter for its type; SetNumber takes long long, so
    // 1234567890123 fits.
    for (const auto& [key, value] : values) {
        if (value.typeId() == QMetaType::QByteArray)
            same.SetBytes(key, value.toByteArray());
        else if (value.typeId() == QMetaType::QString)
            same.SetString(key, value.toString());
        else
            same.SetNumber(key, value.toLongLong());
    }
    Write_Settings_Changes(same);
    // An unchanged file means the codec encodes every value exactly as QSettings did and keeps the
    // whole layout.
    EXPECT_EQ(StoreBytes(), written);

    // One value changed: its line alone differs, and QSettings reads it.
    TSettingsChanges one;
    one.SetString("Settings/brand", "New; brand");
    Write_Settings_Changes(one);
    const QList<QByteArray> before = written.split('\n');
    const QList<QByteArray> after = StoreBytes().split('\n');
    // Same line count: the change neither added nor removed a line.
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].startsWith("brand="))
            EXPECT_EQ(after[i], "brand=\"New; brand\"");
        else
            EXPECT_EQ(after[i], before[i]) << i;
    }
    QMap<QString, QVariant> changed = expected;
    changed["Settings/brand"] = QStringLiteral("New; brand");
    EXPECT_EQ(Differences(changed, ReadByQSettings()), "");
    EXPECT_EQ(Differences(changed, ReadByCodec()), "");
}

// A file edited by hand, with everything QSettings' reader allows: the codec
// reads what QSettings reads, and a change goes to the line QSettings reads
// (dropping the other lines of that key), leaving every other line as it was.
TEST_F(SettingsCodec, AHandEditedStoreReadsAsQSettingsReadsItAndChangesWhereItReads)
{
    // A file with a byte-order mark, a key before any section, blanks around keys and values,
    // quoted and unquoted trailing text, comments after values, comma lists, every escape form, @
    // types, duplicate keys, sections repeated and in other letter case, percent-escaped keys and
    // sections, a backslash group in a key, and a line with no equals sign.
    const QByteArray file = "\xEF\xBB\xBF"
                            "lead=before any section\n"
                            "[General]\n"
                            "InterfaceLanguage = Deutsch   \n"
                            "spaced=  two  words  \n"
                            "quoted=\"  kept  \"\n"
                            "tail=\"a;b\"  after  \n"
                            "comment=value ; a note\n"
                            "semi=a\\;b\n"
                            "list=a, b ,c\n"
                            "quotedlist=\"x,y\", z\n"
                            "atlist=@@@a, @ByteArray(b)\n"
                            "escapes=\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\ end\n"
                            "hex=\\x41\\x4a4b\\x7g\n"
                            "octal=\\101\\0\\1234\n"
                            "dropped=\\q\\x\n"
                            "nul=@String(a\\0b)\n"
                            "bytes=@ByteArray(\\0\\x1\\xff)\n"
                            "invalid=@Invalid()\n"
                            "atat=@@x\n"
                            "atplain=@x\n"
                            "unicode=\xC3\xBCn\xC3\xAF \xE6\x97\xA5\n"
                            "dup=first\n"
                            "dup=second\n"
                            "\n"
                            "[general]\n"
                            "dup=third\n"
                            "[Settings]\n"
                            "url=http://one.example/\n"
                            "%55ser=escaped key\n"
                            "Key%20With%20Blanks=1\n"
                            "key%zz=bad escape\n"
                            "wide%U00e9%U65E5=wide\n"
                            "sub\\inner=nested\n"
                            "\n"
                            "[settings]\n"
                            "url=lower-case section\n"
                            "[Settings]\n"
                            "url=http://two.example/\n"
                            "[%General]\n"
                            "x=group named General\n"
                            "[Your%20Websites]\n"
                            "URL_0=space in section\n"
                            "; a comment line\n"
                            "   ; an indented comment\n"
                            "no equals sign\n";
    WriteStore(file);
    const QMap<QString, QVariant> read = ReadByCodec();
    EXPECT_EQ(Differences(ReadByQSettings(), read), "");
    // A few of them spelled out, so that a change of QSettings shows too.
    EXPECT_EQ(read.value("dup"), QVariant("third"));
    // [Settings] appears twice, and the later section's url wins; [settings] stays a group of its
    // own.
    EXPECT_EQ(read.value("Settings/url"), QVariant("http://two.example/"));
    EXPECT_EQ(read.value("settings/url"), QVariant("lower-case section"));
    // %General spells a group literally named General, unlike the root section.
    EXPECT_EQ(read.value("General/x"), QVariant("group named General"));
    // The key's %55 decodes to U, giving User.
    EXPECT_EQ(read.value("Settings/User"), QVariant("escaped key"));
    // A backslash inside a key separates groups, so sub\inner is key inner of group Settings/sub.
    EXPECT_EQ(read.value("Settings/sub/inner"), QVariant("nested"));
    EXPECT_EQ(read.value("Your Websites/URL_0"), QVariant("space in section"));
    // Unquoted text after a semicolon is a comment, and blanks before it are trimmed.
    EXPECT_EQ(read.value("comment"), QVariant("value"));
    EXPECT_EQ(read.value("list"), QVariant(QStringList({"a", "b", "c"})));
    EXPECT_EQ(read.value("bytes"), QVariant(Bytes({0, 1, 0xff})));

    TSettingsChanges changes;
    changes.Remove("lead");
    changes.SetString("dup", "fourth");
    changes.SetString("Settings/url", "http://three.example/");
    changes.SetString("settings/url", "lower changed");
    changes.SetString("General/x", "still a group");
    changes.RemoveGroup("Settings/sub");
    changes.SetString("Settings/new", "v");
    changes.SetString("Brand New/key", "x");
    Write_Settings_Changes(changes);

    QByteArray expected = file;
    // Each fragment must occur exactly once, so each edit is unambiguous; a failed ASSERT returns
    // only from the lambda.
    const auto replace = [&expected](const char* from, const char* to) {
        ASSERT_EQ(expected.count(from), 1) << from;
        expected.replace(from, to);
    };
    replace("lead=before any section\n", "");
    // Duplicate lines not read by QSettings are dropped, and the one it reads, dup=third, takes
    // the new value.
    replace("dup=first\ndup=second\n", "");
    replace("dup=third\n", "dup=fourth\n");
    // The url in the first [Settings] section is dropped; the later one, which QSettings reads, is
    // changed in place.
    replace("url=http://one.example/\n", "");
    // The removed group's line goes, and the new key is written at the end of the first [Settings]
    // section, where that line stood.
    replace("sub\\inner=nested\n", "new=v\n");
    replace("url=lower-case section\n", "url=lower changed\n");
    replace("url=http://two.example/\n", "url=http://three.example/\n");
    replace("x=group named General\n", "x=still a group\n");
    // A group not yet present is appended as a new section, with its blank percent-encoded.
    expected += "[Brand%20New]\nkey=x\n";
    EXPECT_EQ(StoreBytes(), expected);
    EXPECT_EQ(Differences(ReadByQSettings(), ReadByCodec()), "");
}

// Values of every shape QSettings escapes, written by the codec: QSettings
// and the codec read them back as they were, and the text is the text
// QSettings writes.
TEST_F(SettingsCodec, ValuesWrittenReadBackAsQSettingsWritesThem)
{
    // 300 eight-byte arrays, the first 256 each filled with one byte value, the rest with random
    // bit patterns.
    QList<QVariant> values;
    QRandomGenerator random(11);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes(8, '\0');
        const quint64 bits = random.generate64();
        std::memcpy(bytes.data(), &bits, 8);
        if (i < 256)
            bytes.fill(char(i));
        values << bytes;
    }
    for (const char16_t* text : {u"plain", u" leading", u"trailing ", u"a,b", u"x;y", u"k=v", u"quote \" back \\ slash",
                                 u"line\nbreak\r\ttab", u"@at", u"@@twice", u"@ByteArray(x)", u"ünïcødé 日本 €",
                                 u"\u0001\u001f\u007f", u"ends with \\", u""})
        values << QString::fromUtf16(text);
    // Added apart from the others, because fromUtf16 on a plain char16_t pointer stops at the
    // first NUL.
    values << QString(QStringLiteral("nul") + QChar(0) + QStringLiteral("1"));

    TSettingsChanges changes;
    // A QSettings object writes the same values to its own file, giving the text the codec's
    // output must match.
    const auto reference = std::make_unique<QSettings>(root_ + "/reference.conf", QSettings::IniFormat);
    for (int i = 0; i < values.size(); ++i) {
        const QString key = "Settings/v" + QString::number(i);
        if (values[i].typeId() == QMetaType::QByteArray)
            changes.SetBytes(key, values[i].toByteArray());
        else
            changes.SetString(key, values[i].toString());
        reference->setValue(key, values[i]);
    }
    changes.SetString("InterfaceLanguage", "German");
    reference->setValue("InterfaceLanguage", "German");
    // sync writes the reference file now, before it is read below.
    reference->sync();
    Write_Settings_Changes(changes);

    const TSettingsValues stored = Open_Reg_Location();
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant read = stored.Value("Settings/v" + QString::number(i));
        // Byte arrays must stay byte arrays and strings stay strings, the empty string included.
        EXPECT_EQ(read.typeId(), values[i].typeId());
        EXPECT_EQ(read, values[i]);
    }
    EXPECT_EQ(stored.Value("InterfaceLanguage").toString(), "German");
    EXPECT_EQ(Differences(ReadByQSettings(), ReadByCodec()), "");

    // The same lines QSettings writes, apart from its order of sections and keys.
    QFile ours(SettingsFile()), theirs(root_ + "/reference.conf");
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    QList<QByteArray> ourLines = ours.readAll().split('\n'), theirLines = theirs.readAll().split('\n');
    // Blank separator lines are removed and both line lists sorted, because the sections and keys
    // come in a different order.
    ourLines.removeAll(QByteArray());
    theirLines.removeAll(QByteArray());
    std::sort(ourLines.begin(), ourLines.end());
    std::sort(theirLines.begin(), theirLines.end());
    EXPECT_EQ(ourLines, theirLines);
}

// Keys with characters the format escapes, in sections and below them.
TEST_F(SettingsCodec, KeysReadBackAsQSettingsSpellsThem)
{
    // A root key with a blank, General/x next to a root group, lower-case general, accents, a
    // nested group with a blank, a key already holding a percent sign, non-ASCII groups, and quote
    // and semicolon in group and key.
    const QStringList keys = {"root key", "General/x", "general/y", "Gröup/kéy", "a/b/c d", "notify/notification-%2F",
                              QString::fromUtf8("日本/語"), "dots.and-dashes_/k", "q\"uote/semi;colon"};
    TSettingsChanges changes;
    for (const QString& key : keys)
        changes.SetString(key, key);
    Write_Settings_Changes(changes);
    const QMap<QString, QVariant> read = ReadByQSettings();
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // QMap keys come sorted, so this checks that every key is present once and spelled the same.
    EXPECT_EQ(read.keys(), sorted);
    for (const QString& key : keys)
        EXPECT_EQ(read.value(key).toString(), key) << key.toStdString();
    EXPECT_EQ(Differences(read, ReadByCodec()), "");
}

} // namespace
