// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The fonts shipped beside the program (the "fonts" folder the Windows
// packages put next to it), made known to Qt from their bytes. Qt's own font
// folder is opened through the system's code page, which cannot spell every
// folder a user installs into (a Cyrillic one on an English Windows); read
// here, any name works. Returns how many fonts were added: none where there
// is no such folder, as in the Linux install, which has fontconfig.
int addBundledFonts(const QString &folder = QString());
