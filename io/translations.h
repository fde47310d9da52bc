// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Qt's own texts (file dialogs, the fields' context menu, standard buttons,
// its descriptions of file errors) in Russian, whatever the locale, as the
// program's own texts are. Loads qtbase_ru.qm from the folder, Qt's
// translations folder unless told another. A missing file is no error: Qt's
// texts then stay English. Returns whether the translation is in use; a
// second call keeps the first one's. Needs the application object.
bool installQtTranslations(const QString &folder = QString());
