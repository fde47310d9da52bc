// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's own texts that Qt's Russian catalogue leaves English (the file
// dialog's «Папка»), from a small catalogue built into the program. Installed
// after Qt's catalogue, it is asked first and answers only for those.
// Returns whether it is in use; a second call keeps the first one's.
bool installQtLeftoverTranslations();
