/*
 * Looks up named character references in a table compiled into this file by binary search. It also
 * exposes the whole table and the longest-name lengths recorded with it.
 */
#include "html/named_references.h"

#include <algorithm>
#include <iterator>

namespace {

#include "html/named_references_table.inc"

} // namespace

const TNamedReference *FindNamedReference(std::string_view name)
{
    const auto end = std::end(kNamedReferences);
    // lower_bound requires the table to be sorted by name in byte order, and it stops at the first
    // entry not less than the name.
    const auto found = std::lower_bound(std::begin(kNamedReferences), end, name,
                                        [](const TNamedReference &e, std::string_view n) { return e.name < n; });
    // Only an exact match is returned; a name that merely sorts between entries gives nullptr.
    return found != end && found->name == name ? found : nullptr;
}

std::span<const TNamedReference> NamedReferences() { return kNamedReferences; }

int LongestReferenceName() { return kLongestReferenceName; }

int LongestLegacyReferenceName() { return kLongestLegacyReferenceName; }
