#pragma once
// An INI text held in memory with the private-profile conventions: sections
// and keys found without regard to letter case (the first of duplicates wins),
// blanks around keys and values trimmed, one pair of surrounding double quotes
// removed from a value read, values cut at 2047 characters. Editing keeps file
// order and leaves every untouched line (comments included) as it was.
//
// Lines are kept per section, so a look-up scans the section headers and then
// one section's lines, and an insertion moves only that section's lines: a
// project file with years of daily history (hundreds of thousands of lines in
// a few dozen sections) is read and edited in milliseconds.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// The text to write for a value so that a read gives it back as it is: a
// value with blanks at either end, or within a pair of double quotes, is
// written quoted (the read takes one pair off again).
QString Ini_Value_Text(const QString &value);

class TIniDocument {
public:
    // Longest value a read returns, as the private-profile buffers allow.
    static constexpr int MaxValueLength = 2047;

    TIniDocument();
    static TIniDocument fromText(const QString &text);
    enum class BytesKept { Yes, No };
    // A file's bytes: UTF-16 (little or big endian) after its byte-order
    // mark, else UTF-8 (with or without mark) with Windows-1252 for bytes that
    // are not UTF-8. A reader that never writes gives BytesKept::No: only the
    // text is kept (toBytes then encodes every line anew, in the file's
    // encoding), which spares finding and holding every line's bytes.
    static TIniDocument fromBytes(const QByteArray &bytes, BytesKept kept = BytesKept::Yes);
    // The text with the line ending the document was read with (LF for new ones).
    QString toText() const;
    // The bytes to store: every line read and left untouched exactly as it
    // was read (its encoding and line end included), every written line in the
    // file's encoding (UTF-16 with the byte order read, else UTF-8).
    QByteArray toBytes() const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    QStringList ReadSections() const;                          // in file order
    QStringList ReadSection(const QString &section) const;     // key names in file order
    QStringList ReadSectionValues(const QString &section) const; // "key=value" lines in file order

    // Adds or replaces a key; a missing section is appended at the end.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

    // Every section in file order, duplicates included, by position, for
    // readers and writers that walk a whole file once. Positions stay valid
    // until a section is erased.
    int SectionCount() const;
    const QString &SectionNameAt(int index) const;
    // The position of the first section of that name, or -1.
    int IndexOfSection(const QString &section) const;
    // Appends a new section (even when one of that name exists) and returns
    // its position.
    int AppendSection(const QString &section);
    QString ReadStringAt(int index, const QString &key, const QString &defaultValue) const;
    void WriteStringAt(int index, const QString &key, const QString &value);
    // Many WriteStringAt into one section at once, in a time linear in the
    // section's lines and the values (a key given twice: the later wins).
    void WriteStringsAt(int index, const std::vector<std::pair<QString, QString>> &values);
    // Calls `visit` with the key and the value (as a read returns it) of
    // every value line of the section, in file order.
    // The number of lines of the section, its values and others.
    int LineCountAt(int index) const { return int(m_sections[size_t(index) + 1].lines.size()); }
    void ForEachValueAt(int index, const std::function<void(QStringView key, QStringView value)> &visit) const;

    // Lines by position, for a file format with a value syntax of its own
    // (the settings store's): `visit` gets each value line's position in the
    // section, its trimmed key and the text after its first "=" exactly as it
    // stands (not trimmed, quotes kept, not cut). Index -1 stands for the lines
    // before the first header.
    void ForEachValueLineAt(int index,
                            const std::function<void(int line, QStringView key, QStringView text)> &visit) const;
    // Replaces or erases the line at that position, or adds one where
    // WriteStringAt adds a new key (after the section's last line that is not
    // blank). Every other line keeps its bytes.
    void ReplaceLineAt(int index, int line, const QString &text);
    void EraseLineAt(int index, int line);
    void AddLineAt(int index, const QString &text);

private:
    // A line read stays a piece of the text the document was read from; a
    // line an edit wrote holds its own text. Reading a large file so costs no
    // allocation per line.
    struct Line {
        QString own;             // the text of a written line
        // Offsets are 32 bits: files over 256 MB are never read, and a
        // history has hundreds of thousands of lines.
        qint32 begin = 0;     // a read line: where it lies in m_source
        qint32 length = 0;
        qint32 keyBegin = -1; // a value line: where its trimmed key starts in the line
        qint32 keyLength = 0;
        qint32 byteBegin = -1; // a line read from bytes: where they lie in m_bytes, line end included
        qint32 byteLength = 0;
        bool written = false;
        bool isValue() const { return keyBegin >= 0; }
    };
    struct Section {
        QString header; // the header line as written; empty for the lines before the first header
        QString name;
        std::vector<Line> lines;
        qsizetype headerByteBegin = -1; // a header read from bytes, line end included
        qsizetype headerByteLength = 0;
    };
    enum class Encoding { Utf8, Utf16LE, Utf16BE };
    static TIniDocument parse(QString text, QByteArray bytes, qsizetype textStart, qsizetype byteStart,
                              Encoding encoding);
    void encodeInto(QByteArray &out, QStringView text) const;
    // Whether a raw piece of m_bytes ends with a line feed.
    bool endsWithLineFeed(qsizetype byteBegin, qsizetype byteLength) const;
    QStringView textOf(const Line &line) const
    {
        return line.written ? QStringView(line.own) : QStringView(m_source).sliced(line.begin, line.length);
    }
    QStringView keyOf(const Line &line) const { return textOf(line).sliced(line.keyBegin, line.keyLength); }
    // Classifies a line (value or not) from its text.
    static void parseValue(Line &line, QStringView text);
    static Line writtenLine(const QString &text);
    // The value of a value line as a read returns it.
    QStringView valueOf(const Line &line) const;
    const Line *findKey(int section, QStringView key) const;
    // Where a new line goes: after the last line that is not blank.
    size_t endOfContent(const std::vector<Line> &lines) const;
    // Position of the first section of that name, counting the leading lines as 0; -1 when none.
    int findSection(const QString &section) const;

    QString m_source; // the text read
    QByteArray m_bytes; // the bytes read (when read from bytes)
    QByteArray m_byteOrderMark;
    Encoding m_encoding = Encoding::Utf8;
    // m_sections[0] holds the lines before the first header.
    std::vector<Section> m_sections;
    QString m_lineEnd = QStringLiteral("\n");
};
