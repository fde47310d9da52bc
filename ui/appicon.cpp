#include "ui/appicon.h"

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 96, 128, 256})
        icon.addFile(QStringLiteral(":/icons/oblinor-%1.png").arg(size), QSize(size, size));
    return icon;
}
