// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowfont.h"

#include <QFontDatabase>

namespace WindowFont {

QStringList preferredFamilies()
{
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans")};
}

QString chooseFamily(const QStringList &wanted, const QStringList &installed, const QString &fallback)
{
    for (const QString &name : wanted) {
        for (const QString &family : installed) {
            if (family.compare(name, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return fallback;
}

QString chooseFamily(const QStringList &installed, const QString &fallback)
{
    return chooseFamily(preferredFamilies(), installed, fallback);
}

QString installedFamily(const QStringList &wanted)
{
    return chooseFamily(wanted, QFontDatabase::families(), font().family());
}

QFont font()
{
    // Only the family is kept: a font object must not outlive the application.
    static const QString family = [] {
        // The desktop's own sans serif, when none of ours is installed.
        const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return chooseFamily(QFontDatabase::families(), fallback);
    }();
    QFont chosen(family);
    chosen.setStyleHint(QFont::SansSerif);
    chosen.setPixelSize(PixelSize);
    return chosen;
}

} // namespace WindowFont
