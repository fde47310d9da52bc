// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/savefile.h"
#include "spec/project.h"
#include "spec/result.h"

#include <QString>

// The builder's own details and default prices, which every new project
// starts with: the contractor's name and details, who makes the estimates,
// the payment terms, and the prices with their purchase units. Kept in a
// project file of the program's own in the user's configuration folder,
// read as strictly and written through the same replace-on-commit save as
// every project; only those parts of it are taken.
namespace OwnDefaults {

// «own.oblinor» in QStandardPaths::AppConfigLocation, or in the folder set.
QString path();
// The folder in its place until reset with an empty text: a test's own, on
// every system (Windows' configuration folder follows no variable).
void setFolder(const QString &folder);

// The own parts of `from`, the rest the program's defaults.
ProjectContents ownPart(const ProjectContents &from);
// `to` with the own parts of `own` in place of its own.
ProjectContents applied(ProjectContents to, const ProjectContents &own);
// Whether `own` holds anything of its parts.
bool isEmpty(const ProjectContents &own);

// The own parts kept at `path`: none set while there is no file; a file
// that cannot be read or is refused says why.
Result<ProjectContents> read(const QString &path, const NumberFormat &format);
// Writes the own parts to `path`, making its folder when there is none.
Result<Saved> write(const QString &path, const ProjectContents &own, const NumberFormat &format);

} // namespace OwnDefaults
