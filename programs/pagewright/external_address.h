#pragma once
// Opening an address in the user's own browser (documentation, support, web
// searches, links of the program's pages). Tests put a recorder in place.
#include <QString>

#include <functional>

void Open_External_Address(const QString &address);
// Replaces how addresses are opened; an empty handler restores the desktop's.
void Set_External_Address_Handler(std::function<void(const QString &)> handler);
