// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "ui/smetawindow.h"

#include <QAction>
#include <QMenuBar>

// The estimate: a window of its own that prices the table the main window shows.

void Form1::addSmetaAction(QMenuBar *bar)
{
    auto *smetaAction = new QAction(QStringLiteral("Смета"), this);
    smetaAction->setObjectName(QStringLiteral("Smeta"));
    connect(smetaAction, &QAction::triggered, this, &Form1::openSmetaWindow);
    bar->addAction(smetaAction);
}

void Form1::openSmetaWindow()
{
    if (!m_smetaWindow) {
        // Not a child: a top-level window of its own, kept for the run so
        // that the prices typed stay when it is closed.
        m_smetaWindow = std::make_unique<SmetaWindow>();
        SmetaWindow *window = m_smetaWindow.get();
        window->setTable(m_project.table(), m_project.calculated());
        window->setOrder(m_project.order());
        window->setPrices(m_project.prices());
        connect(&m_project, &Project::tableChanged, window,
                [this, window] { window->setTable(m_project.table(), m_project.calculated()); });
        connect(&m_project, &Project::pricesChanged, window,
                [this, window] { window->setPrices(m_project.prices()); });
        connect(window, &SmetaWindow::pricesChanged, &m_project, &Project::setPrices);
        connect(&m_project, &Project::orderChanged, window,
                [this, window] { window->setOrder(m_project.order()); });
        connect(window, &SmetaWindow::orderChanged, &m_project, &Project::setOrder);
    }
    m_smetaWindow->bringToFront();
}
