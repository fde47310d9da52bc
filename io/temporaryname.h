// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The names of the program's own temporary files, for a save where the
// system cannot keep the new file unnamed: ".~oblinor-<pid>-XXXXXX.tmp",
// which no user and no other program gives a file.

// A new such name in `folder`, with six random letters or digits.
QString temporaryFileName(const QString &folder);

// Removes from `folder` the files of such names whose process no longer
// runs (a run killed before it could clean up): regular files only, only
// in that folder, never another name.
void removeStaleTemporaryFiles(const QString &folder);
