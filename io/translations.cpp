// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

// Loads Qt's qtbase_ru catalogue and hands it to the application, which then owns it. The static
// guarded pointer is set only on success, so a failed call can be tried again, and it turns null
// when the translator is deleted.
bool installQtTranslations(const QString &folder)
{
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), from))
        return false;
    // Owned by the application, so it goes when the application does.
    translator->setParent(QCoreApplication::instance());
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}
