/*
 * Looks up HTML named character references in the generated table, which must be sorted by name in
 * byte order for the search to work. A compile-time index records where the names for each ASCII
 * first byte begin, so a lookup binary-searches only that slice.
 */
#include "engine/html/named_references.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace {

#include "engine/html/named_references_table.inc"

// Where the names of each first character start in the table, so that a
// lookup searches only among the names that share its first character.
struct TFirstCharacterIndex {
    std::array<std::uint16_t, 129> start{};

    constexpr TFirstCharacterIndex()
    {
        std::size_t i = 0;
        for (int c = 0; c < 128; ++c) {
            start[std::size_t(c)] = std::uint16_t(i);
            // Sorting keeps names with the same first byte together, so after this loop i is both
            // the end of c's slice and the start of the next one.
            while (i < std::size(kNamedReferences) && static_cast<unsigned char>(kNamedReferences[i].name[0]) == c)
                ++i;
        }
        // Sentinel, so that start[c + 1] is valid for c = 127.
        start[128] = std::uint16_t(i);
    }
};

constexpr TFirstCharacterIndex kIndex;

} // namespace

const TNamedReference *FindNamedReference(std::string_view name)
{
    if (name.empty() || static_cast<unsigned char>(name[0]) >= 128)
        return nullptr;
    const auto c = static_cast<unsigned char>(name[0]);
    const TNamedReference *begin = kNamedReferences + kIndex.start[c];
    const TNamedReference *end = kNamedReferences + kIndex.start[c + 1u];
    const auto found = std::lower_bound(begin, end, name, [](const TNamedReference &e, std::string_view n) { return e.name < n; });
    return found != end && found->name == name ? found : nullptr;
}

std::span<const TNamedReference> NamedReferences() { return kNamedReferences; }

int LongestReferenceName() { return kLongestReferenceName; }

int LongestLegacyReferenceName() { return kLongestLegacyReferenceName; }
