#pragma once
// User-visible texts are named: each subsystem keeps one table of ids and
// English defaults, and code names a text only by its id. The id looks up the
// loaded language (Qt's ID-based translations); the English default stands in
// when no language provides the text.
//
// Reading a text costs an array access: every thread keeps the table's texts
// in the current language and reads them anew (UpdateStrings) after the
// language changed, that is after Named_Texts_Changed().
#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <span>

// One entry of a subsystem's text table.
struct TNamedText {
    const char *Id;      // the translation id ("strTitleFullReport")
    const char *English; // the compiled-in default, UTF-8
};

// The translation of `id` in the current language, or `englishDefault`.
// Uncached: for texts outside the tables and for filling the caches.
QString NamedText(const char *id, const char *englishDefault);

// Tells every table cache that the loaded translations changed. The language
// module calls it after installing or removing a translator; code that
// installs a QTranslator itself must call it too.
void Named_Texts_Changed();

namespace named_text_detail {
extern std::atomic<unsigned> Generation;
}

// The texts of one table in the current language, indexed like the table.
// Keep one per thread (thread_local): a cache is never shared.
template <std::size_t N>
class TNamedTextCache {
public:
    const QString &Text(const std::array<TNamedText, N> &table, std::size_t index)
    {
        const unsigned now = named_text_detail::Generation.load(std::memory_order_acquire);
        if (now != filledFor_ || !filled_) {
            // UpdateStrings: the whole table in the current language at once.
            for (std::size_t i = 0; i < N; ++i)
                texts_[i] = NamedText(table[i].Id, table[i].English);
            filledFor_ = now;
            filled_ = true;
        }
        return texts_[index];
    }

private:
    std::array<QString, N> texts_;
    unsigned filledFor_ = 0;
    bool filled_ = false;
};
