#include "engine/history/history_sets.h"

#include <QDate>

namespace {

QString setName(int number)
{
    return QLatin1String(HISTORY_SET_PREFIX) + QString::number(number);
}

} // namespace

QString THistorySetIndex::tripleKey(const QString &keyword, const QString &engine, const QString &url)
{
    // The parts cannot hold a line break (they are INI values), so it separates them.
    return keyword.toCaseFolded() + u'\n' + engine.toCaseFolded() + u'\n' + url.toCaseFolded();
}

THistorySetIndex::THistorySetIndex(TIniDocument &document)
    : m_document(document)
{
    // Numbers count up from 1 while a set of that number exists; the first of
    // a duplicated name is the one a look-up finds.
    for (;; ++m_nextNumber) {
        const int index = m_document.IndexOfSection(setName(m_nextNumber));
        if (index < 0)
            break;
        const QString key = tripleKey(m_document.ReadStringAt(index, QLatin1String(HISTORY_KEY_KEYWORD), {}),
                                      m_document.ReadStringAt(index, QLatin1String(HISTORY_KEY_ENGINE), {}),
                                      m_document.ReadStringAt(index, QLatin1String(HISTORY_KEY_WEBSITE), {}));
        if (!m_sets.contains(key))
            m_sets.insert(key, index);
    }
}

int THistorySetIndex::Find(const QString &keyword, const QString &engine, const QString &url)
{
    const QString key = tripleKey(keyword, engine, url);
    const auto found = m_sets.constFind(key);
    if (found != m_sets.constEnd())
        return *found;
    const int index = m_document.AppendSection(setName(m_nextNumber++));
    // Written so that they read back as given (blanks and quotes kept): the
    // next look-up of the same triple then finds this set.
    m_document.WriteStringAt(index, QLatin1String(HISTORY_KEY_KEYWORD), Ini_Value_Text(keyword));
    m_document.WriteStringAt(index, QLatin1String(HISTORY_KEY_ENGINE), Ini_Value_Text(engine));
    m_document.WriteStringAt(index, QLatin1String(HISTORY_KEY_WEBSITE), Ini_Value_Text(url));
    m_sets.insert(key, index);
    return index;
}

QString History_Date_Key(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool Is_History_Date_Key(QStringView key)
{
    return !key.isEmpty() && key.front() >= u'0' && key.front() <= u'9';
}

std::int32_t History_Position(QStringView value)
{
    bool ok = false;
    const int position = value.toInt(&ok);
    return ok ? position : 0;
}
