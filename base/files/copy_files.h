#pragma once

#include <QString>

// Copies the folder tree `from` into `to` (both folder names end with "/"),
// replacing files that exist. Files and folders whose names begin with "."
// are skipped; errors of single copies are ignored. `nested` is handed down
// the recursion unchanged. A folder reached again through a link, and the
// destination itself (a copy onto itself, or a destination inside the
// source), are not copied.
void Copy_Files(const QString& from, const QString& to, bool nested);
