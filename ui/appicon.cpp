// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/appicon.h"

#include "ui/pngpicture.h"

#include <QPixmap>

QIcon applicationIcon()
{
    // Decoded once: the application and the main window share it. Window
    // icons are small; 96 px is 48 px at twice the scale. The menu entry
    // takes the larger sizes from the icon theme.
    static const QIcon icon = [] {
        QIcon sizes;
        for (const int size : {16, 32, 48, 96})
            sizes.addPixmap(
                QPixmap::fromImage(readPng(QStringLiteral(":/icons/oblinor-%1.png").arg(size))));
        return sizes;
    }();
    return icon;
}
