// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qtleftovers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <memory>

// Installs the built-in catalogue once. The unique_ptr deletes the translator when loading or
// installing fails; after success the application owns it, and the QPointer turns null when it is
// destroyed.
bool installQtLeftoverTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/oblinor_qt_ru.qm")))
        return false;
    translator->setParent(QCoreApplication::instance()); // goes with the application
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}
