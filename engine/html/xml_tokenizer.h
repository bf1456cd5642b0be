#pragma once
// The reader's tokenizer: splits prepared 8-bit page text into parts (tags,
// text runs, comments, character data sections) and resolves character
// references where a browser would. It never fails: a construct whose
// terminator never comes runs to the end of the text.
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
    // Text of a text run (references resolved), character data section or
    // comment, and the bytes of the text it was read from (never shorter).
    // The view stays valid until the next Scan.
    QByteArrayView CurContent;
    qsizetype CurSourceStart = 0;
    qsizetype CurSourceLength = 0;
    // Encoding named by the XML declaration, upper-cased; "UTF-8" without
    // one. The text is already decoded when it gets here (the page reaches
    // the reader as Unicode), so nothing is decoded by it.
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

    void scanXmlProlog();
    void scanProcessingInstruction();
    void scanComment();
    void scanDoctype();
    void scanCData();
    void scanTag();
    void scanText();
    // The attributes over [pos, limit), sorted; returns where the scan stopped.
    qsizetype scanAttributes(qsizetype pos, qsizetype limit);
    qsizetype scanAttributeList(qsizetype pos, qsizetype limit);
    void sortAttributes();
    void addAttribute(qsizetype nameStart, qsizetype nameLength, const char *value, qsizetype valueLength);

    const char *FData;
    qsizetype FSize;
    qsizetype FPos = 0;
    QByteArray FAttrValues;
    QByteArray FContent; // a text run with its references resolved
    std::vector<TAttrSpan> FAttrs;
    std::vector<int> FAttrOrder;
};
