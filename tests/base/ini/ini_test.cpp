/*
 * Tests the INI layer. TIniDocument parses text or bytes in memory and renders them back, and
 * TIniFile reads and writes a file on disk, returning a TIniDocument from Read. Section and key
 * lookups ignore case and the first of duplicate sections wins. Edits change only the lines they
 * touch, and untouched lines keep their original bytes in UTF-8, Windows-1252 or UTF-16. Separate
 * TIniFile objects writing one file from two threads must keep every change.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <thread>

#include "base/ini/ini_file.h"

namespace {

// Project text with CRLF line ends, a comment, a blank line, doubled quotes, a line without an
// equals sign and a second section whose name is already used.
const char16_t *kProject = u"; saved by Pagewright\r\n"
                           u"[Web Page]\r\n"
                           u"My web page address = http://example.org/ \r\n"
                           u"\r\n"
                           u"[Search Engines]\r\n"
                           u"Google=\"\"google.com, google.de\"\"\r\n"
                           u"Bing=\"bing.com\"\r\n"
                           u"[monitoring set 1]\r\n"
                           u"Keyword=seo\r\n"
                           u"2024-05-01=3\r\n"
                           u"junk line\r\n"
                           u"[Search Engines]\r\n"
                           u"Yahoo=shadowed\r\n";

} // namespace

TEST(IniDocument, ReadsWithPrivateProfileRules)
{
    const TIniDocument doc = TIniDocument::fromText(QString::fromUtf16(kProject));
    // Section and key names match regardless of case, and the spaces around the value are trimmed.
    EXPECT_EQ(doc.ReadString(u"web page"_qs, u"MY WEB PAGE ADDRESS"_qs, {}), u"http://example.org/"_qs);
    // Only one pair of enclosing quotes is removed, so the doubled quotes leave one pair in the
    // result.
    EXPECT_EQ(doc.ReadString(u"Search Engines"_qs, u"Google"_qs, {}), u"\"google.com, google.de\""_qs);
    EXPECT_EQ(doc.ReadString(u"Search Engines"_qs, u"Bing"_qs, {}), u"bing.com"_qs);
    // The first section of a name wins; keys of a later duplicate are not seen.
    EXPECT_EQ(doc.ReadString(u"Search Engines"_qs, u"Yahoo"_qs, u"none"_qs), u"none"_qs);
    // A duplicate name is listed once, spelled as it first appears in the file.
    EXPECT_EQ(doc.ReadSections(), (QStringList{u"Web Page"_qs, u"Search Engines"_qs, u"monitoring set 1"_qs}));
    // The line without an equals sign is neither a key nor a value.
    EXPECT_EQ(doc.ReadSection(u"Monitoring Set 1"_qs), (QStringList{u"Keyword"_qs, u"2024-05-01"_qs}));
    EXPECT_EQ(doc.ReadSectionValues(u"Monitoring Set 1"_qs), (QStringList{u"Keyword=seo"_qs, u"2024-05-01=3"_qs}));
    EXPECT_FALSE(doc.SectionExists(u"Colors"_qs));

    // A 0x prefix is read as hex (0xFF gives 255), a number followed by letters gives the default,
    // and the 3001-character value comes back cut to MaxValueLength.
    const TIniDocument numbers = TIniDocument::fromText(u"[Colors]\nColor 1=16772055\nColor 2=0xFF\nColor 3=12ab\nLong=x"_qs + QString(3000, u'y'));
    EXPECT_EQ(numbers.ReadInteger(u"Colors"_qs, u"Color 1"_qs, 0), 16772055);
    EXPECT_EQ(numbers.ReadInteger(u"Colors"_qs, u"Color 2"_qs, 0), 255);
    EXPECT_EQ(numbers.ReadInteger(u"Colors"_qs, u"Color 3"_qs, 7), 7);
    EXPECT_EQ(numbers.ReadString(u"Colors"_qs, u"Long"_qs, {}).size(), TIniDocument::MaxValueLength);
}

TEST(IniDocument, EditsKeepEverythingElse)
{
    TIniDocument doc = TIniDocument::fromText(QString::fromUtf16(kProject));
    // A new key goes after the section's last key line, before the blank line, and uses the file's
    // CRLF line end.
    doc.WriteString(u"web page"_qs, u"Competitor website 1"_qs, u"http://rival.net/"_qs);
    // An existing key is replaced in place and takes the spelling given to the write.
    doc.WriteString(u"Search Engines"_qs, u"bing"_qs, u"bing.com,bing.de"_qs);
    // A missing section is appended at the end together with its key.
    doc.WriteInteger(u"Colors"_qs, u"Color 1"_qs, 42);
    doc.DeleteKey(u"Monitoring Set 1"_qs, u"Keyword"_qs);
    const QString expected = u"; saved by Pagewright\r\n"
                             u"[Web Page]\r\n"
                             u"My web page address = http://example.org/ \r\n"
                             u"Competitor website 1=http://rival.net/\r\n"
                             u"\r\n"
                             u"[Search Engines]\r\n"
                             u"Google=\"\"google.com, google.de\"\"\r\n"
                             u"bing=bing.com,bing.de\r\n"
                             u"[monitoring set 1]\r\n"
                             u"2024-05-01=3\r\n"
                             u"junk line\r\n"
                             u"[Search Engines]\r\n"
                             u"Yahoo=shadowed\r\n"
                             u"[Colors]\r\n"
                             u"Color 1=42\r\n"_qs;
    EXPECT_EQ(doc.toText(), expected);

    // Erasing by a name in any case leaves no section of that name, the later duplicate included.
    doc.EraseSection(u"search engines"_qs);
    EXPECT_FALSE(doc.SectionExists(u"Search Engines"_qs));
    EXPECT_TRUE(doc.SectionExists(u"Colors"_qs));
}

TEST(IniFile, ReadsEitherEncodingAndKeepsUntouchedBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"p.pgwr"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line is decoded on its own, so a UTF-8 line and a Windows-1252 line can share one file
    // after the byte order mark.
    file.write("\xEF\xBB\xBF[Keywords]\nKeyword 1=caf\xC3\xA9\nKeyword 2=na\xEFve\n");
    file.close();

    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(u"Keywords"_qs, u"Keyword 1"_qs, {}), u"café"_qs);
    EXPECT_EQ(ini.ReadString(u"Keywords"_qs, u"Keyword 2"_qs, {}), u"naïve"_qs);
    ini.WriteString(u"Keywords"_qs, u"Keyword 3"_qs, u"€"_qs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The mark and the Windows-1252 line stay as they were; the new line is UTF-8.
    EXPECT_EQ(file.readAll(),
              QByteArray("\xEF\xBB\xBF[Keywords]\nKeyword 1=caf\xC3\xA9\nKeyword 2=na\xEFve\nKeyword 3=\xE2\x82\xAC\n"));
    file.close();

    // A missing file reads as empty, while writing where the folder does not exist throws
    // IniFileError.
    TIniFile missing(dir.filePath(u"none.ini"_qs));
    EXPECT_TRUE(missing.ReadSections().isEmpty());
    EXPECT_THROW(TIniFile(dir.filePath(u"no/such/folder/x.ini"_qs)).WriteString(u"a"_qs, u"b"_qs, u"c"_qs), IniFileError);
}

TEST(IniFile, ConcurrentWritersLoseNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"history.pgwr"_qs);
    constexpr int kWrites = 60;
    // Each thread writes 60 keys to its own section; the counts afterwards show whether one write
    // overwrote the other thread's changes.
    auto writer = [&](QString section) {
        TIniFile ini(path); // each writer has its own object, as two programs would
        for (int i = 0; i < kWrites; ++i)
            ini.WriteInteger(section, QStringLiteral("2024-01-%1").arg(i), i);
    };
    std::thread a(writer, u"Monitoring Set 1"_qs);
    std::thread b(writer, u"Monitoring Set 2"_qs);
    a.join();
    b.join();
    const TIniDocument doc = TIniFile(path).Read();
    EXPECT_EQ(doc.ReadSection(u"Monitoring Set 1"_qs).size(), kWrites);
    EXPECT_EQ(doc.ReadSection(u"Monitoring Set 2"_qs).size(), kWrites);
}

namespace {

// Encodes text as UTF-16 with a byte order mark, two bytes per code unit, with the low byte first
// when little is true.
QByteArray utf16(const QString &text, bool little)
{
    QByteArray bytes(little ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

} // namespace

// A file read and written back keeps every untouched line's bytes, whatever
// its encoding and line ends; only the lines written are new.
TEST(IniDocument, BytesOfUntouchedLinesSurviveAnEdit)
{
    const QString text = u"[Web Page]\r\nMy web page address = http://café.example/ \r\n[Keywords]\nKeyword 1=\"running shoes\"\n"
                         u"Keyword 2=  padded  \r\n; a note\nlast=no line end"_qs;
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray added; // "Keyword 3=€" and the line end, as the file's encoding writes it
    };
    const QByteArray utf8 = text.toUtf8();
    QByteArray mixed = utf8;
    mixed.replace("caf\xC3\xA9", "caf\xE9"); // a Windows-1252 line in a UTF-8 file
    const Case cases[] = {
        {"utf-8", utf8, "Keyword 3=\xE2\x82\xAC\r\n"},
        {"utf-8 with mark", "\xEF\xBB\xBF" + utf8, "Keyword 3=\xE2\x82\xAC\r\n"},
        {"windows-1252 line", mixed, "Keyword 3=\xE2\x82\xAC\r\n"},
        {"utf-16le", utf16(text, true), utf16(u"Keyword 3=€\r\n"_qs, true).sliced(2)},
        {"utf-16be", utf16(text, false), utf16(u"Keyword 3=€\r\n"_qs, false).sliced(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIniDocument doc = TIniDocument::fromBytes(c.bytes);
        EXPECT_EQ(doc.ReadString(u"Web Page"_qs, u"My web page address"_qs, {}), u"http://café.example/"_qs);
        EXPECT_EQ(doc.ReadString(u"Keywords"_qs, u"Keyword 1"_qs, {}), u"running shoes"_qs);
        EXPECT_EQ(doc.toBytes(), c.bytes);

        doc.WriteString(u"Keywords"_qs, u"Keyword 3"_qs, u"€"_qs);
        // The new key follows the section's last line, which had no line end.
        const bool wide = c.added.size() > 20;
        // The added UTF-16 line is 13 characters, so 26 bytes, and the UTF-8 one is 15 bytes.
        // Anything above 20 is therefore a wide encoding whose line end is its last 4 bytes;
        // otherwise it is the last 2.
        const QByteArray lineEnd = wide ? c.added.last(4) : c.added.last(2);
        // The original bytes stay in front, followed by the line end the last line lacked and then
        // the new line.
        const QByteArray expected = c.bytes + lineEnd + c.added;
        EXPECT_EQ(doc.toBytes(), expected);
    }
}

// A file whose last line has no line end gets one before a line added after it.
TEST(IniDocument, AddsALineEndBeforeANewLastLine)
{
    TIniDocument doc = TIniDocument::fromBytes("[A]\nx=1");
    doc.WriteString(u"B"_qs, u"y"_qs, u"2"_qs);
    // The line end added follows the file's LF style.
    EXPECT_EQ(doc.toBytes(), QByteArray("[A]\nx=1\n[B]\ny=2\n"));
}
