// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui/fasadywindow.h"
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
}

void Form1::openFasadyWindow()
{
    if (!m_fasadyWindow) {
        // Not a child: a top-level window of its own, which ends when it closes.
        m_fasadyWindow = std::make_unique<FasadyWindow>(m_project.facades(),
                                                        m_project.inputData().InsulationThickness,
                                                        m_project.inputData().PanelLength);
        connect(m_fasadyWindow.get(), &FasadyWindow::applied, &m_project, &Project::applyFacades);
        connect(m_fasadyWindow.get(), &FasadyWindow::closed, this, [this] {
            if (FasadyWindow *ending = m_fasadyWindow.release()) {
                ending->disconnect(this);
                ending->deleteLater(); // this runs inside its own close
            }
        });
        showHouseFailure();
    }
    Windowing::bringToFront(*m_fasadyWindow);
}

void Form1::showHouseFailure()
{
    if (!m_fasadyWindow)
        return;
    for (int i = 0; i < m_fasadyWindow->facadeCount(); ++i)
        m_fasadyWindow->setCalculationFailure(
            i, i == m_project.failedFacade() ? m_project.failureReason() : QString());
}
