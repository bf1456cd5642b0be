#pragma once
// The checks made on what the user entered before anything is loaded, and
// their messages.
#include <QString>
#include <QStringList>

#include <array>

inline constexpr int kKeywordBoxes = 4;

// The keywords of a run in order, each with its colour.
struct TKeywordList {
    QStringList Keywords;
    QStringList Colors;
};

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
