// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/projectfile.h"

#include <QDir>
#include <QString>
#include <QtTest>

namespace ProjectFiles {

// The project saved as `name` in `folder`, its path; a project the save
// refuses is a fault of the test, and stops the run.
inline QString saved(const QDir &folder, const QString &name, const ProjectContents &contents)
{
    const QString path = folder.filePath(name);
    const Result<Saved> written = ProjectFile::save(path, contents, NumberFormat::c());
    if (!written)
        qFatal("cannot write %s: %s", path.toUtf8().constData(),
               written.failure().reason.toUtf8().constData());
    return path;
}

} // namespace ProjectFiles
