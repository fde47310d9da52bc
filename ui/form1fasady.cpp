// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui/fasadywindow.h"
#include "ui/raskladkawindow.h"
#include "ui/windowing.h"

#include <QAction>
#include <QMenuBar>

// The house's facades: a window of their own, whose «Применить» makes them
// the source of the calculation.

void Form1::addFasadyAction(QMenuBar *bar)
{
    auto *action = new QAction(QStringLiteral("Фасады дома"), this);
    action->setObjectName(QStringLiteral("Fasady"));
    connect(action, &QAction::triggered, this, &Form1::openFasadyWindow);
    bar->addAction(action);

    auto *layout = new QAction(QStringLiteral("Раскладка"), this);
    layout->setObjectName(QStringLiteral("Raskladka"));
    connect(layout, &QAction::triggered, this, &Form1::openRaskladkaWindow);
    bar->addAction(layout);
}

void Form1::openFasadyWindow()
{
    if (!m_fasadyWindow) {
        // Not a child: a top-level window of its own, which ends when it closes.
        m_fasadyWindow = std::make_unique<FasadyWindow>(m_project);
        connect(m_fasadyWindow.get(), &FasadyWindow::closed, this, [this] {
            if (FasadyWindow *ending = m_fasadyWindow.release()) {
                ending->disconnect(this);
                ending->deleteLater(); // this runs inside its own close
            }
        });
    }
    Windowing::bringToFront(*m_fasadyWindow);
}

void Form1::openRaskladkaWindow()
{
    if (!m_raskladkaWindow) {
        m_raskladkaWindow = std::make_unique<RaskladkaWindow>(m_project);
        connect(m_raskladkaWindow.get(), &RaskladkaWindow::closed, this, [this] {
            if (RaskladkaWindow *ending = m_raskladkaWindow.release()) {
                ending->disconnect(this);
                ending->deleteLater(); // this runs inside its own close
            }
        });
    }
    Windowing::bringToFront(*m_raskladkaWindow);
}
