#pragma once
// Measures how each keyword is used in the twelve places of a loaded page.
#include <QString>
#include <QtGlobal>

#include <array>

#include "engine/metrics/page_snapshot.h"
#include "engine/model/result_model.h"

// The six address separators replaced by spaces in the two address texts.
inline constexpr char16_t Replaced_Symbols[] = u".-_/?&";

// Host of the address with the separators as spaces (case kept).
QString Get_Domain_Name(const QString &address);
// The path text with the separators as spaces (case kept).
QString Get_URL_Replaced_Symbols(const QString &path);

// One line per item, each followed by CR LF, lower-cased (no items: empty).
QString JoinedLines(const QStringList &items);
// The same with the letters as written.
QString JoinedLinesAsWritten(const QStringList &items);

// A place's text as the page writes it, for showing (the title; empty for
// the other places). Letter for letter as long as the measured text.
QString Written_Place_Text(const TPageSnapshot &page, TTagType tag);

// The text measured in one place of the page at `address`.
QString Place_Text(const TPageSnapshot &page, const QString &address, TTagType tag);

// The text of every place of one page, with its word count: neither depends
// on the keyword, so a page's texts are made once for all its keywords.
struct TPlaceTexts {
    std::array<QString, TTagTypeCount> Text;
    std::array<int, TTagTypeCount> Words{};
};
TPlaceTexts Place_Texts(const TPageSnapshot &page, const QString &address);

// Fills `value` with the word count, keyword count, weight and prominence of
// `keyword` in `text`.
void Measure_Keyword(clValue &value, const QString &keyword, TTagType tag, const QString &text);
// The same with the text's word count already known.
void Measure_Keyword(clValue &value, const QString &keyword, TTagType tag, const QString &text, int words);

// Measures one keyword in one place of the page and stores it in the keyword
// with that index on `page`, with the keyword text and colour; the title,
// description, keywords and body places also store the page's texts.
// tttNone measures nothing.
void Analyse_Page_Content(clPage &page, const TPageSnapshot &snapshot, const QString &keyword,
                          const QString &color, TTagType tag, int keywordIndex);
// The same over the page's place texts made once (Place_Texts).
void Analyse_Page_Content(clPage &page, const TPlaceTexts &texts, const QString &keyword, const QString &color,
                          TTagType tag, int keywordIndex);

// Links on the page whose host differs from the page's own host.
int Count_Outbound_Links(const TPageSnapshot &page);

// The load time as display text: whole seconds from 1000 ms, else "0." and tenths.
QString Download_Time(qint64 downloading, qint64 downloaded);
