/*
 * Turns a page snapshot into the texts of each measured place and scores a keyword in them.
 * Place_Text picks or joins the snapshot's lists for one tag, and Place_Texts does this for every
 * tag once per page. Measure_Keyword derives counts, weight and prominence, which
 * Analyse_Page_Content stores in the page's keyword entry. Texts are lower-cased, except the
 * domain and URL texts and the written title.
 */
#include "engine/metrics/page_metrics.h"

#include "base/text/text_search.h"
#include "base/text/word_model.h"
#include "base/url/url_functions.h"

namespace {

QString replaceSeparators(QString text)
{
    // Walks the null-terminated separator list, turning each occurrence into one space:
    // "my-shop.example.com" becomes "my shop example com".
    for (const char16_t *c = Replaced_Symbols; *c; ++c)
        text.replace(QChar(*c), u' ');
    return text;
}

QString bodyText(const TPageSnapshot &page)
{
    return JoinedLines(page.Body);
}

} // namespace

QString Get_Domain_Name(const QString &address)
{
    return replaceSeparators(ExtractDomainName(address));
}

QString Get_URL_Replaced_Symbols(const QString &path)
{
    return replaceSeparators(path);
}

QString JoinedLinesAsWritten(const QStringList &items)
{
    QString text;
    for (const QString &item : items) {
        text += item;
        text += u"\r\n";
    }
    return text;
}

QString JoinedLines(const QStringList &items)
{
    return StrToLowerW(JoinedLinesAsWritten(items));
}

QString Place_Text(const TPageSnapshot &page, const QString &address, TTagType tag)
{
    switch (tag) {
    case tttNone:
        return QString();
    case tttDomain:
        return Get_Domain_Name(address);
    case tttURL:
        return Get_URL_Replaced_Symbols(ExtractLinkOnly(address, false));
    case tttTitle:
        return JoinedLines(page.Title);
    case tttMetaDescription:
        return JoinedLines(page.MetaDescription);
    case tttMetaKeywords:
        return JoinedLines(page.MetaKeywords);
    case tttH1:
        return JoinedLines(page.Headings[0]);
    case tttH2H6: {
        QString text;
        // Levels 1 to 5 are H2 to H6, and CR LF comes before each, so the text starts with CR LF
        // even when every list is empty.
        for (int level = 1; level < 6; ++level)
            text += QStringLiteral("\r\n") + JoinedLines(page.Headings[level]);
        return text;
    }
    case tttBold:
        return JoinedLines(page.Bold) + QStringLiteral("\r\n") + JoinedLines(page.Strong);
    case tttBody:
        return bodyText(page);
    case tttImgAlt:
        return JoinedLines(page.ImgAlt);
    case tttImgAltInA:
        return JoinedLines(page.ImgAltInA);
    case tttBodyTop:
        return Get_Top_Words(bodyText(page));
    }
    return QString();
}

TPlaceTexts Place_Texts(const TPageSnapshot &page, const QString &address)
{
    TPlaceTexts texts;
    for (int tag = tttDomain; tag <= tttBodyTop; ++tag) {
        // BodyTop reuses the body text filled earlier in this loop, which needs tttBody to come
        // before tttBodyTop; the tttNone slot stays empty with 0 words.
        texts.Text[size_t(tag)] = tag == tttBodyTop ? Get_Top_Words(texts.Text[tttBody])
                                                    : Place_Text(page, address, TTagType(tag));
        texts.Words[size_t(tag)] = Word_Counter(texts.Text[size_t(tag)]);
    }
    return texts;
}

void Measure_Keyword(clValue &value, const QString &keyword, TTagType tag, const QString &text)
{
    Measure_Keyword(value, keyword, tag, text, Word_Counter(text));
}

void Measure_Keyword(clValue &value, const QString &keyword, TTagType tag, const QString &text, int words)
{
    const int count = tag == tttDomain ? Keyword_counter_nospace(keyword, text)
                                       : Keyword_Counter(keyword, text);
    const int keywordWords = Word_Count_in_Keyword(keyword);
    // The position only counts where the keyword occurs.
    const int position = count > 0 ? Keyword_Position_F(keyword, text) : 0;

    double prominence = 0;
    // Prominence grows the earlier the keyword first appears: with 100 words, position 1 gives 100
    // and position 100 gives 1. Position 0 means not found and leaves it at 0.
    if (words > 0 && count > 0 && position > 0)
        prominence = double(words - position + 1) / words * 100;
    // Weight is the percentage of the words that the keyword's occurrences take up: a two-word
    // keyword found 3 times in 100 words gives 6. A text with no words scores 0 rather than
    // dividing by zero.
    const double weight = words > 0 ? double(keywordWords) * count / words * 100 : 0;

    value.setTag(tag);
    value.setWord_Count(quint32(words));
    value.setKeyword_count(quint32(count));
    value.setKeyword_frequency(weight);
    value.setKeyword_Prominence(prominence);
}

void Analyse_Page_Content(clPage &page, const TPageSnapshot &snapshot, const QString &keyword,
                          const QString &color, TTagType tag, int keywordIndex)
{
    if (tag == tttNone)
        return;
    TPlaceTexts texts;
    // Only the requested tag's text and word count are built; the other slots stay empty, since
    // the overload below reads only this one.
    texts.Text[size_t(tag)] = Place_Text(snapshot, page.URL(), tag);
    texts.Words[size_t(tag)] = Word_Counter(texts.Text[size_t(tag)]);
    Analyse_Page_Content(page, texts, keyword, color, tag, keywordIndex);
}

void Analyse_Page_Content(clPage &page, const TPlaceTexts &texts, const QString &keyword, const QString &color,
                          TTagType tag, int keywordIndex)
{
    // An index outside the page's keyword list, or an entry with no value for this tag, stores
    // nothing, not even the page texts.
    if (tag == tttNone || keywordIndex < 0 || keywordIndex >= int(page.Keywords.size()))
        return;
    clKeyword &entry = *page.Keywords[size_t(keywordIndex)];
    clValue *value = entry.Value(tag);
    if (!value)
        return;
    const QString &text = texts.Text[size_t(tag)];
    switch (tag) {
    case tttTitle: page.setTitle(text); break;
    case tttMetaDescription: page.setMeta_Description(text); break;
    case tttMetaKeywords: page.setMeta_Keywords(text); break;
    case tttBody: page.setBody(text); break;
    default: break;
    }
    Measure_Keyword(*value, keyword, tag, text, texts.Words[size_t(tag)]);
    entry.setKeyword(keyword);
    entry.setColor(color);
}

int Count_Outbound_Links(const TPageSnapshot &page)
{
    int outbound = 0;
    // Hosts are compared as exact strings, so a link with an empty host counts as outbound unless
    // the page's own host is empty too.
    for (const QString &host : page.LinkHosts)
        outbound += host != page.LocationHost;
    return outbound;
}

QString Download_Time(qint64 downloading, qint64 downloaded)
{
    // Passes on the difference between the two stamps; Download_Time_Text does the formatting.
    return Download_Time_Text(downloaded - downloading);
}

QString Written_Place_Text(const TPageSnapshot &page, TTagType tag)
{
    return tag == tttTitle ? JoinedLinesAsWritten(page.Title) : QString();
}
