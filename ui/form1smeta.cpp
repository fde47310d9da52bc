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
        // Not a child: a top-level window of its own, kept for the run; a
        // view of the document, which holds all it shows.
        m_smetaWindow = std::make_unique<SmetaWindow>(m_project);
    }
    m_smetaWindow->bringToFront();
}
