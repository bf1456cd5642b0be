#pragma once
// The history sets of a project file: sections "Monitoring Set <n>", n = 1,
// 2, 3, … without gaps, each naming a keyword, an engine domain and a page
// address, with one "yyyy-MM-dd=position" line per measuring day. A set is
// found by that triple without regard to letter case; sets are never deleted
// or renumbered.
#include <QHash>
#include <QString>

#include <cstdint>

#include "base/ini/ini_document.h"

inline constexpr char HISTORY_SET_PREFIX[] = "Monitoring Set ";
inline constexpr char HISTORY_KEY_KEYWORD[] = "Keyword";
inline constexpr char HISTORY_KEY_ENGINE[] = "Engine";
inline constexpr char HISTORY_KEY_WEBSITE[] = "Website";

// The position of the set of a triple (keyword, engine, website) in a
// document; the first free number gets a new set with the three values when
// none matches. The sets are looked up once, then every triple costs a hash
// look-up.
class THistorySetIndex {
public:
    explicit THistorySetIndex(TIniDocument &document);
    int Find(const QString &keyword, const QString &engine, const QString &url);

private:
    static QString tripleKey(const QString &keyword, const QString &engine, const QString &url);
    TIniDocument &m_document;
    QHash<QString, int> m_sets; // triple -> section position
    int m_nextNumber = 1;       // the first number without a set
};

// The date key of a day: "yyyy-MM-dd".
QString History_Date_Key(const class QDate &date);
// Whether a key is a stored day: a line that begins with a digit.
bool Is_History_Date_Key(QStringView key);
// A stored position; a value that is not a number counts as 0.
std::int32_t History_Position(QStringView value);
