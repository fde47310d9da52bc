// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// A name the user typed without the file type gets it, whatever its case, so
// that "Смета v1.2" becomes a document of ours and not a file of type "2".
inline QString withExtension(const QString &path, QStringView extension)
{
    if (path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension.toString();
}
