#pragma once
// An INI text held in memory with the private-profile conventions: sections
// and keys found without regard to letter case (the first of duplicates wins),
// blanks around keys and values trimmed, one pair of surrounding double quotes
// removed from a value read, values cut at 2047 characters. Editing keeps file
// order and leaves every untouched line (comments included) as it was.
#include <QString>
#include <QStringList>

#include <vector>

class TIniDocument {
public:
    // Longest value a read returns, as the private-profile buffers allow.
    static constexpr int MaxValueLength = 2047;

    TIniDocument() = default;
    static TIniDocument fromText(const QString &text);
    // The text with the line ending the document was read with (LF for new ones).
    QString toText() const;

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

private:
    struct Line {
        QString text;
        QString section; // for a section header: its name
        QString key;     // for a value line: its trimmed key
        bool isSection = false;
        bool isValue = false;
    };
    // [begin, end) line range of the first section of that name; begin is the header.
    bool findSection(const QString &section, size_t &begin, size_t &end) const;
    const Line *findKey(const QString &section, const QString &key) const;
    static Line parseLine(const QString &text);
    static QString valueOf(const Line &line);

    std::vector<Line> m_lines;
    QString m_lineEnd = QStringLiteral("\n");
};
