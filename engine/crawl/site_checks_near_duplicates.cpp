// Indexable pages whose visible texts are nearly the same: word 3-shingle
// Jaccard similarity of at least 0.9, exact duplicates left to
// content-duplicate.
//
// Comparing every pair is quadratic, so candidates come from banding the
// signatures' bins (locality-sensitive hashing): pages that agree on all bins
// of one band share a bucket. With 32 bands of 12 bins a pair of similarity
// 0.95 shares some band with a probability of 1 - 1e-10, one of 0.5 with
// less than 1 %. Every candidate pair is then compared on its whole
// signature, which is what decides.
#include "engine/crawl/site_check_context.h"

#include "engine/crawl/visible_text_print.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr double NearDuplicateSimilarity = 0.9;
constexpr int Bands = 32;
constexpr int BandBins = 12;
static_assert(Bands * BandBins <= Signature_Bins);
// In a bucket larger than this, each page is compared with this many
// neighbours only, so that a site of 100,000 pages built from one template
// costs linear work.
constexpr int BucketWindow = 32;
constexpr int SimilaritiesListed = 20;

struct TBandEntry {
    quint64 Key;
    TAddressId Page;
    bool operator<(const TBandEntry &other) const
    {
        return Key != other.Key ? Key < other.Key : Page < other.Page;
    }
};

struct TSimilarPair {
    TAddressId Page, Other;
    float Similarity;
};

quint64 Band_Key(const QByteArray &signature, int band)
{
    // FNV-1a over the band's bins, seeded by the band.
    quint64 h = 0xCBF29CE484222325ull ^ quint64(band);
    const auto *bins = reinterpret_cast<const unsigned char *>(signature.constData()) + band * BandBins;
    for (int i = 0; i < BandBins; ++i) {
        h ^= bins[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

// True when the two signatures agree on a band before `band`: the pair was a
// candidate there already.
bool Met_Before(const QByteArray &a, const QByteArray &b, int band)
{
    for (int earlier = 0; earlier < band; ++earlier)
        if (std::memcmp(a.constData() + earlier * BandBins, b.constData() + earlier * BandBins, BandBins) == 0)
            return true;
    return false;
}

} // namespace

void Check_Near_Duplicates(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    // One page stands for each group of exact duplicates.
    std::vector<TAddressId> pages;
    QHash<quint64, TAddressId> firstWithText;
    QHash<TAddressId, QList<TAddressId>> copies; // the stand-in's exact duplicates (itself first)
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        if (!context.Indexable(id) || page.NearDuplicateSignature.size() < Signature_Bins)
            continue;
        const auto first = firstWithText.constFind(page.ContentFingerprint);
        if (page.ContentFingerprint != 0 && first != firstWithText.constEnd()) {
            auto &group = copies[first.value()];
            if (group.isEmpty())
                group.append(first.value());
            group.append(id);
            continue;
        }
        firstWithText.insert(page.ContentFingerprint, id);
        pages.push_back(id);
    }
    if (pages.size() < 2)
        return;

    std::vector<TSimilarPair> pairs;
    std::vector<bool> windowed(size_t(site.Pages.size()), false);
    std::vector<int> found(size_t(site.Pages.size()), 0);
    std::vector<TBandEntry> entries(pages.size());
    for (int band = 0; band < Bands; ++band) {
        for (size_t i = 0; i < pages.size(); ++i)
            entries[i] = {Band_Key(site.Pages[pages[i]].NearDuplicateSignature, band), pages[i]};
        std::sort(entries.begin(), entries.end());
        for (size_t start = 0; start < entries.size();) {
            size_t end = start + 1;
            while (end < entries.size() && entries[end].Key == entries[start].Key)
                ++end;
            const bool large = end - start > size_t(BucketWindow) + 1;
            for (size_t i = start; i < end; ++i) {
                if (large)
                    windowed[size_t(entries[i].Page)] = true;
                const size_t last = std::min(end, i + 1 + size_t(BucketWindow));
                for (size_t j = i + 1; j < last; ++j) {
                    const TAddressId p = entries[i].Page, q = entries[j].Page;
                    // Pages that already name as many as an issue lists need no more.
                    if (found[size_t(p)] >= Site_Issue_Related_Limit && found[size_t(q)] >= Site_Issue_Related_Limit)
                        continue;
                    const QByteArray &a = site.Pages[p].NearDuplicateSignature;
                    const QByteArray &b = site.Pages[q].NearDuplicateSignature;
                    if (Met_Before(a, b, band))
                        continue;
                    const double similarity = Signature_Similarity(a, b);
                    if (similarity >= NearDuplicateSimilarity) {
                        pairs.push_back({p, q, float(similarity)});
                        pairs.push_back({q, p, float(similarity)});
                        ++found[size_t(p)];
                        ++found[size_t(q)];
                    }
                }
            }
            start = end;
        }
    }
    if (pairs.empty())
        return;
    std::sort(pairs.begin(), pairs.end(), [](const TSimilarPair &x, const TSimilarPair &y) {
        if (x.Page != y.Page)
            return x.Page < y.Page;
        if (x.Similarity != y.Similarity)
            return x.Similarity > y.Similarity;
        return x.Other < y.Other;
    });

    // Each page of a stand-in's group gets the issue, naming every page of
    // the similar stand-ins' groups, most similar first.
    for (size_t start = 0; start < pairs.size();) {
        size_t end = start;
        while (end < pairs.size() && pairs[end].Page == pairs[start].Page)
            ++end;
        const TAddressId standIn = pairs[start].Page;
        const QList<TAddressId> group = copies.value(standIn, QList<TAddressId>{standIn});
        QStringList similar;
        QStringList details;
        qsizetype more = 0;
        for (size_t k = start; k < end; ++k) {
            const QList<TAddressId> others = copies.value(pairs[k].Other, QList<TAddressId>{pairs[k].Other});
            for (const TAddressId other : others) {
                if (similar.size() == Site_Issue_Related_Limit) {
                    ++more;
                    continue;
                }
                similar.append(site.Pages[other].Url);
                if (details.size() < SimilaritiesListed)
                    details.append(QStringLiteral("%1 % alike: %2")
                                       .arg(int(pairs[k].Similarity * 100 + 0.5))
                                       .arg(site.Pages[other].Url));
            }
        }
        Note_Left_Out(details, more);
        if (windowed[size_t(standIn)])
            details.append(QStringLiteral("one of many alike pages: compared with its %1 nearest in each group")
                               .arg(BucketWindow));
        for (const TAddressId page : group)
            context.Add(TSiteCheck::ContentNearDuplicate, page, similar, details);
        start = end;
    }
}
