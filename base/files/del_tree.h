#pragma once

#include <QString>

// Deletes a folder with its whole content, permanently. Symbolic links inside
// the tree are removed as links and never followed; a path that is itself a
// link (or a plain file) removes just that entry. Refuses an empty or
// relative path and the root. True when everything was deleted.
bool DelTree(const QString& directory);
