// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/result.h"

#include <QString>

// A part of the program opened only when it is needed (the PDF of
// oblinor-cli, printing), so that a start without it loads less. A module is
// looked for only in the program's own folders, never in the current one or
// through the environment, so that no file put in the way is run, and it is
// asked for its entry point by its plain (C) name.
namespace Module {

// The entry point of one of our modules, `file` (a name with the system's
// suffix), called with the program's version: the entry answers nothing to a
// program of another version, whose structures would not match. The module
// stays loaded to the end. A failure says why, in the system's words.
using Entry = const void *(*)(const char *version);
Result<const void *> open(const QString &file, const char *entry);

} // namespace Module
