#pragma once
// Turning what the user entered into the page and keyword texts that start an
// analysis, and the checks made before anything is loaded.
#include <QString>
#include <QStringList>

#include <array>

inline constexpr int kKeywordBoxes = 4;

// The keyword boxes lower-cased in place; the keyword text: per box a colour
// line "Color=#RRGGBB" and the box's keywords, one per line (a comma inside a
// box splits it). Empty when all four boxes are empty.
QString Build_Keyword_Text(std::array<QString, kKeywordBoxes> &boxes,
                           const std::array<QString, kKeywordBoxes> &colors);

// The trimmed page address, then each non-empty trimmed competitor, one per line.
QString Build_Page_Text(const QString &pageAddress, const QStringList &competitors);

// A keyword text read back: keywords in order, each with the colour in force.
struct TKeywordList {
    QStringList Keywords;
    QStringList Colors;
};
TKeywordList Parse_Keyword_Text(const QString &keywordText);
QStringList Parse_Page_Text(const QString &pageText);

// "#RRGGBB" (upper case) of a colour stored as 0x00BBGGRR.
QString ColorToRgbText(quint32 bgr);
// The four default swatch colours of a new project, as 0x00BBGGRR values.
inline constexpr std::array<quint32, kKeywordBoxes> kDefaultKeywordColors = {16772055, 13434828, 13559807, 16770815};

// Hosts of the given addresses (local files and empty entries skipped) that the
// system resolver cannot turn into an IPv4 address, joined by ", ".
QString Unresolved_Hosts(const QStringList &addresses);

// The question asked when hosts do not resolve.
QString Domain_Not_Found_Text(const QString &hosts);

// Messages of the checks, exactly as the user sees them.
QString strEnterPageAddress();
QString strDomainNotFoundCaption();
QString strAddPageAndKeyword();
QString strAddKeyword();
QString strAddPage();
QString strCanNotCreateWorkingDirectory();

// The message refusing a run with these pages and keywords; empty when it may start.
QString Analyse_Input_Refusal(const QStringList &pages, const QStringList &keywords);
