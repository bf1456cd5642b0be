#pragma once
// The HTML named character references ("&eacute;", "&nbsp;", ...): the full
// table browsers use, generated into engine/html/named_references_table.inc by
// scripts/generate-named-references.py.
#include <span>
#include <string_view>

struct TNamedReference {
    std::string_view name; // without ";"
    char32_t first;
    char32_t second; // 0 for the many names that stand for one character
    bool legacy;     // also recognised without ";", as browsers do
};

// The entry for `name` (written without ";"), or null. Letter case counts.
const TNamedReference *FindNamedReference(std::string_view name);

// The whole table, sorted by name in byte order.
std::span<const TNamedReference> NamedReferences();

// The longest name, and the longest that counts without ";".
int LongestReferenceName();
int LongestLegacyReferenceName();
