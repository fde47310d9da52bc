// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/firstpaint.h"
#include "app/identity.h"
#include "drawing/bundledfonts.h"
#include "ui/form1.h"
#include "ui/qtleftovers.h"
#include "ui/windowfont.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

void prepareSplash()
{
    setApplicationIdentity();
    QApplication::setFont(WindowFont::font());
}

void prepareAfterSplash()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    setApplicationWindowIcon();
    addBundledFonts();
    installQtTranslations();
    installQtLeftoverTranslations(); // after Qt's, so that it is asked first
}

void prepareApplication()
{
    prepareSplash();
    prepareAfterSplash();
}

std::optional<QString> projectToOpen(const QStringList &arguments)
{
    QStringList named;
    for (const QString &argument : arguments) {
        if (argument.endsWith(QStringLiteral(".oblinor"), Qt::CaseInsensitive))
            named << argument;
    }
    if (named.size() != 1 || !QFileInfo(named.first()).isFile())
        return std::nullopt;
    return named.first();
}

Startup::Startup(const QStringList &arguments)
    : m_splash(arguments) // shown there as they are, whatever follows
{
    const std::optional<QString> project = projectToOpen(arguments);
    QObject::connect(&m_splash, &LoadForm::faded, &m_splash, [this, project] {
        prepareAfterSplash(); // a splash never painted leaves it to here
        if (!m_mainWindow)
            m_mainWindow = std::make_unique<Form1>();
        m_mainWindow->show();
        // After the window is up, so that a refusal stands above it.
        if (project)
            QTimer::singleShot(0, m_mainWindow.get(), [window = m_mainWindow.get(), path = *project] {
                window->openProject(path);
            });
    });
}

Startup::~Startup() = default;

void Startup::begin()
{
    // prepareAfterSplash() follows the splash's first paint.
    new OnFirstPaint(&m_splash, [] { prepareAfterSplash(); });
    m_splash.show();
}
