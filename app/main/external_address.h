#pragma once
// Opening an address in the user's own browser (documentation, support, web
// searches, links of the program's pages). Tests put a recorder in place.
#include <QString>

#include <functional>

// Web addresses of the product, in one place.
#define PAGEWRIGHT_DOCUMENTATION_URL "https://pagewright.example/docs/"
#define PAGEWRIGHT_SUPPORT_URL "https://pagewright.example/support/"
#define PAGEWRIGHT_SOCIAL_URL "https://social.example/pagewright"

void Open_External_Address(const QString &address);
// Replaces how addresses are opened; an empty handler restores the desktop's.
void Set_External_Address_Handler(std::function<void(const QString &)> handler);
