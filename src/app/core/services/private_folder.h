#pragma once

#include <QString>

// Creates `dir` and its missing parents with mode 0700 (only the user may
// enter or list them); folders that exist are left as they are. False when
// it cannot, or when something other than a folder is in the way.
bool makePrivateFolder(const QString &dir);
