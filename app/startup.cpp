// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/identity.h"
#include "drawing/bundledfonts.h"
#include "ui/form1.h"
#include "ui/qtleftovers.h"
#include "ui/windowfont.h"

#include <QApplication>


void prepareApplication()
{
    setApplicationIdentity();
    addBundledFonts();
    installQtTranslations();
    installQtLeftoverTranslations(); // after Qt's, so that it is asked first
    QApplication::setFont(WindowFont::font());
}

Startup::Startup(const QStringList &arguments)
    : m_splash(arguments)
{
    QObject::connect(&m_splash, &LoadForm::faded, &m_splash, [this] {
        if (!m_mainWindow)
            m_mainWindow = std::make_unique<Form1>();
        m_mainWindow->show();
    });
}

Startup::~Startup() = default;
