// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/identity.h"
#include "drawing/bundledfonts.h"
#include "ui/form1.h"
#include "ui/qtleftovers.h"
#include "ui/windowfont.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// Runs prepareAfterSplash() in the turn of the event loop after the splash's
// first paint, once that picture has gone to the screen.
class AfterFirstPaint : public QObject
{
public:
    explicit AfterFirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                prepareAfterSplash();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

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

Startup::Startup(const QStringList &arguments)
    : m_splash(arguments)
{
    QObject::connect(&m_splash, &LoadForm::faded, &m_splash, [this] {
        prepareAfterSplash(); // a splash never painted leaves it to here
        if (!m_mainWindow)
            m_mainWindow = std::make_unique<Form1>();
        m_mainWindow->show();
    });
}

Startup::~Startup() = default;

void Startup::begin()
{
    new AfterFirstPaint(&m_splash);
    m_splash.show();
}
