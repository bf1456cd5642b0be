#pragma once
// The reader's tokenizer: splits prepared 8-bit page text into parts (tags,
// text runs, comments, character data sections), resolves entity references
// and decodes UTF-8 runs. It never fails: a construct whose terminator never
// comes runs to the end of the text.
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

enum TPartType {
    ptNone,
    ptXmlProlog,
    ptComment,
    ptPI,
    ptDtdc,
    ptStartTag,
    ptEmptyTag,
    ptEndTag,
    ptContent,
    ptCData,
};

class TXmlParser {
public:
    // Reads `text`, which the caller keeps alive. The caller may overwrite
    // the bytes of a part once the part has been scanned (the reader keeps
    // decoded texts there); the tokenizer never reads behind its position.
    explicit TXmlParser(QByteArrayView text);

    // Reads the next part; false when the text is used up.
    bool Scan();

    TPartType CurPartType = ptNone;
    // Tag name, or processing instruction target, as written.
    QByteArrayView CurName;
    // Decoded text of a text run, character data section or comment, and
    // the bytes of the text it was decoded from (never shorter).
    QByteArray CurContent;
    qsizetype CurSourceStart = 0;
    qsizetype CurSourceLength = 0;
    // Encoding in force for decoding; "UTF-8" unless an XML declaration
    // names another one.
    QByteArray CurEncoding;

    // The tag's attributes, sorted by name in byte order; an attribute goes
    // in front of earlier ones with exactly the same name.
    int attrCount() const { return int(FAttrOrder.size()); }
    QByteArrayView attrName(int i) const;
    QByteArrayView attrValue(int i) const;
    // Where the attribute's value was written in the text (never shorter
    // than the decoded value).
    qsizetype attrSourceStart(int i) const { return attrSpan(i).sourceStart; }
    qsizetype attrSourceLength(int i) const { return attrSpan(i).sourceLength; }

private:
    struct TAttrSpan {
        qsizetype nameStart, nameLength; // in the text
        qsizetype valueStart, valueLength; // in FAttrValues
        qsizetype sourceStart, sourceLength; // in the text
    };
    const TAttrSpan &attrSpan(int i) const { return FAttrs[std::size_t(FAttrOrder[std::size_t(i)])]; }

    bool at(qsizetype pos, const char *literal, qsizetype length) const;
    qsizetype find(char c, qsizetype from) const;
    qsizetype find(const char *literal, qsizetype length, qsizetype from) const;
    qsizetype nextSemicolon(qsizetype from);
    void decodeRun(QByteArray &out, const char *run, qsizetype length) const;

    void scanXmlProlog();
    void scanProcessingInstruction();
    void scanComment();
    void scanDoctype();
    void scanCData();
    void scanTag();
    void scanText();
    // Rule B over [pos, limit); returns where the scan stopped.
    qsizetype scanAttributes(qsizetype pos, qsizetype limit);
    void addAttribute(qsizetype nameStart, qsizetype nameLength, const char *value, qsizetype valueLength);
    void appendReference(QByteArray &out, QByteArrayView name, bool inAttribute) const;

    const char *FData;
    qsizetype FSize;
    qsizetype FPos = 0;
    // Memo of the last ";" search, so that many "&" without ";" stay linear.
    qsizetype FSemiFrom = -1;
    qsizetype FSemiAt = -1;
    QByteArray FAttrValues;
    QByteArray FScratch;
    std::vector<TAttrSpan> FAttrs;
    std::vector<int> FAttrOrder;
};
