// Indexable pages sharing a title, a description or their whole visible text.
#include "engine/crawl/site_check_context.h"

#include <QHash>

#include <functional>

namespace {

// Groups the indexable pages by `key` (pages without one are left out) and
// reports every page of a group of two or more, naming the others.
template <class TKey>
void Report_Groups(TSiteCheckContext &context, TSiteCheck check,
                   const std::function<bool(const TCrawledPage &, TKey &)> &keyOf, const QString &what)
{
    const TCrawlSite &site = context.Site;
    QHash<TKey, QList<TAddressId>> groups;
    QList<TKey> order; // first appearance, so that the result does not depend on hashing
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        TKey key;
        if (!context.Indexable(id) || !keyOf(site.Pages[id], key))
            continue;
        auto &group = groups[key];
        if (group.isEmpty())
            order.append(key);
        group.append(id);
    }
    for (const TKey &key : order) {
        const QList<TAddressId> &group = groups[key];
        if (group.size() < 2)
            continue;
        for (const TAddressId id : group) {
            QStringList related;
            for (const TAddressId other : group) {
                if (other == id)
                    continue;
                if (related.size() == Site_Issue_Related_Limit)
                    break;
                related.append(site.Pages[other].Url);
            }
            QStringList details{QStringLiteral("%1 pages share %2").arg(group.size()).arg(what)};
            Note_Left_Out(details, group.size() - 1 - related.size(), QStringLiteral("pages.csv has them all"));
            context.Add(check, id, related, details);
        }
    }
}

} // namespace

void Check_Duplicates(TSiteCheckContext &context)
{
    Report_Groups<QString>(
        context, TSiteCheck::TitleDuplicate,
        [](const TCrawledPage &page, QString &key) {
            key = page.Titles.isEmpty() ? QString() : page.Titles.first().trimmed();
            return !key.isEmpty();
        },
        QStringLiteral("this title"));
    Report_Groups<QString>(
        context, TSiteCheck::DescriptionDuplicate,
        [](const TCrawledPage &page, QString &key) {
            key = page.Descriptions.isEmpty() ? QString() : page.Descriptions.first().trimmed();
            return !key.isEmpty();
        },
        QStringLiteral("this description"));
    Report_Groups<quint64>(
        context, TSiteCheck::ContentDuplicate,
        [](const TCrawledPage &page, quint64 &key) {
            key = page.ContentFingerprint;
            return key != 0;
        },
        QStringLiteral("this visible text"));
}
