// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

void Windowing::bringToFront(QWidget &window)
{
    // Shown first, since a window still hidden cannot take the activation requested below.
    window.show();
    window.raise();
    window.activateWindow();
}

void Windowing::copy(const QString &text, const QString &html)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData; // only the formats given
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    // The clipboard takes ownership of the data object, so nothing here deletes it.
    clipboard->setMimeData(data);
}
