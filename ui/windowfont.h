// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

// The one font of the program: its windows, menus, message boxes and file
// dialogs. The cells have fixed sizes laid out for the classic 8-point sans
// serif (11 pixels); a larger desktop default would cut the catalogue texts.
namespace WindowFont {
inline constexpr int PixelSize = 11;

// The families asked for, best first.
QStringList preferredFamilies();

// The first of the wanted families among the installed ones (compared
// without regard to case, named as installed), or the fallback when the
// machine has none of them.
QString chooseFamily(const QStringList &wanted, const QStringList &installed, const QString &fallback);
QString chooseFamily(const QStringList &installed, const QString &fallback);

// The first of the wanted families that the machine has, or the window font's
// family. A font that names only that family is found at once, where a list
// of absent names would be searched, with their fallbacks, for every size.
QString installedFamily(const QStringList &wanted);

// The font, resolved on first use to a family the machine has, so that no
// later window looks for the absent ones again. On Windows the first use also
// gives tooltips their text in the system's tooltip text colour, which the
// style would otherwise take from the visual theme.
QFont font();
} // namespace WindowFont
