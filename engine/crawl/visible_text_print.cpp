#include "engine/crawl/visible_text_print.h"

#include "base/text/word_model.h"

#include <QChar>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

quint64 Mix(quint64 x)
{
    // splitmix64's finaliser: every input bit reaches every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool Separates_Words(char16_t c)
{
    if (c <= 32)
        return true;
    if (c < 128)
        return std::char_traits<char16_t>::find(Removable_Symbols, Removable_Symbols_Count, c) != nullptr;
    return QChar::isSpace(c);
}

constexpr quint64 FnvOffset = 0xCBF29CE484222325ull;
constexpr quint64 FnvPrime = 0x100000001B3ull;

quint64 Fnv_Step(quint64 h, char16_t c)
{
    h ^= quint64(c & 0xFF);
    h *= FnvPrime;
    h ^= quint64(c >> 8);
    h *= FnvPrime;
    return h;
}

// Which filled bin an empty bin copies from, on the attempt-th try: the same
// sequence for every text, so that equal texts fill equal bins.
int Densify_Probe(int bin, int attempt)
{
    return int(Mix((quint64(bin) << 32) | quint64(attempt)) % Signature_Bins);
}

} // namespace

TVisibleTextPrint Visible_Text_Print(QStringView text)
{
    TVisibleTextPrint print;
    print.Words = Word_Counter(text);

    // The fingerprint reads the text with every run of blanks as one space and
    // none at either end; the shingles read its words in lower case.
    quint64 fingerprint = FnvOffset;
    bool anyWord = false;
    bool pendingBlank = false;
    std::vector<quint64> shingles;
    std::array<quint64, 3> window{};
    int wordsSeen = 0;
    quint64 word = FnvOffset;
    bool inWord = false;
    const auto endWord = [&] {
        if (!inWord)
            return;
        inWord = false;
        window[0] = window[1];
        window[1] = window[2];
        window[2] = Mix(word);
        word = FnvOffset;
        if (++wordsSeen >= 3)
            shingles.push_back(Mix(window[0] ^ Mix(window[1] ^ Mix(window[2] + 0x51))));
    };
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        const bool blank = c <= 32 || QChar::isSpace(c);
        if (blank) {
            pendingBlank = anyWord;
        } else {
            if (pendingBlank)
                fingerprint = Fnv_Step(fingerprint, u' ');
            pendingBlank = false;
            anyWord = true;
            fingerprint = Fnv_Step(fingerprint, c);
        }
        if (Separates_Words(c)) {
            endWord();
        } else {
            inWord = true;
            word = Fnv_Step(word, c < 128 ? char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c) : char16_t(QChar::toLower(c)));
        }
    }
    endWord();
    if (anyWord)
        print.Fingerprint = std::max<quint64>(Mix(fingerprint), 1); // 0 stays "no text"
    if (shingles.empty())
        return print;

    std::array<quint32, Signature_Bins> minimum;
    std::array<bool, Signature_Bins> filled{};
    minimum.fill(0xFFFFFFFFu);
    for (const quint64 s : shingles) {
        const int bin = int(s >> 55); // the top 9 bits choose the bin
        const quint32 value = quint32(s);
        filled[bin] = true;
        minimum[bin] = std::min(minimum[bin], value);
    }
    QByteArray signature(Signature_Bins, Qt::Uninitialized);
    for (int bin = 0; bin < Signature_Bins; ++bin) {
        int from = bin;
        // An empty bin borrows a filled bin's minimum (optimal densification),
        // keeping each bin's chance to agree between two texts at their
        // similarity. A bounded number of probes, then the next filled bin.
        for (int attempt = 1; !filled[from] && attempt <= 4096; ++attempt)
            from = Densify_Probe(bin, attempt);
        while (!filled[from])
            from = (from + 1) % Signature_Bins;
        // Mixed with the bin so that equal minima in different bins differ.
        signature[bin] = char(Mix(quint64(minimum[from]) ^ (quint64(from) << 40)) & 0xFF);
    }

    std::vector<quint32> exact;
    exact.reserve(shingles.size());
    for (const quint64 s : shingles)
        exact.push_back(quint32(s));
    std::sort(exact.begin(), exact.end());
    exact.erase(std::unique(exact.begin(), exact.end()), exact.end());
    if (exact.size() <= size_t(Signature_Exact_Limit)) {
        const qsizetype at = signature.size();
        signature.resize(at + qsizetype(exact.size() * sizeof(quint32)));
        std::memcpy(signature.data() + at, exact.data(), exact.size() * sizeof(quint32));
    }
    print.Signature = signature;
    return print;
}

double Signature_Similarity(const QByteArray &a, const QByteArray &b)
{
    if (a.size() < Signature_Bins || b.size() < Signature_Bins)
        return 0;
    const qsizetype exactA = (a.size() - Signature_Bins) / qsizetype(sizeof(quint32));
    const qsizetype exactB = (b.size() - Signature_Bins) / qsizetype(sizeof(quint32));
    if (exactA > 0 && exactB > 0) {
        const auto read = [](const QByteArray &s, qsizetype i) {
            quint32 v;
            std::memcpy(&v, s.constData() + Signature_Bins + i * qsizetype(sizeof v), sizeof v);
            return v;
        };
        qsizetype i = 0, j = 0, common = 0;
        while (i < exactA && j < exactB) {
            const quint32 x = read(a, i), y = read(b, j);
            if (x == y) {
                ++common;
                ++i;
                ++j;
            } else if (x < y) {
                ++i;
            } else {
                ++j;
            }
        }
        return double(common) / double(exactA + exactB - common);
    }
    // Equal bins counted eight at a time: a zero byte of a ^ b is an equal bin.
    int equal = 0;
    for (int at = 0; at < Signature_Bins; at += 8) {
        quint64 x, y;
        std::memcpy(&x, a.constData() + at, 8);
        std::memcpy(&y, b.constData() + at, 8);
        const quint64 diff = x ^ y;
        constexpr quint64 low7 = 0x7F7F7F7F7F7F7F7Full;
        // The top bit of each byte of `nonzero` is set where diff's byte is not zero.
        const quint64 nonzero = ((diff & low7) + low7) | diff;
        equal += 8 - qPopulationCount(nonzero & ~low7);
    }
    // One byte of each minimum: unequal minima agree by chance 1 time in 256.
    constexpr double chance = 1.0 / 256;
    const double share = double(equal) / Signature_Bins;
    return std::clamp((share - chance) / (1 - chance), 0.0, 1.0);
}
