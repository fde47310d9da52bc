// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/bundledfonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

// Registers every readable font file of one folder from its bytes; a missing folder simply yields
// an empty list and a count of 0.
int addBundledFonts(const QString &folder)
{
    const QDir dir(folder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/fonts")
                                    : folder);
    int added = 0;
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                            QDir::Files, QDir::Name);
    for (const QString &name : files) {
        // Given a path, Qt hands FreeType the name in the code page again.
        QFile file(dir.filePath(name));
        // A file that cannot be opened or that Qt rejects with -1 is skipped without stopping the
        // rest.
        if (file.open(QIODevice::ReadOnly)
            && QFontDatabase::addApplicationFontFromData(file.readAll()) != -1)
            ++added;
    }
    return added;
}
