// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fieldcolour.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

#include <QString>

namespace {
// Marks a field either through its palette or through a style sheet.
const QColor kNotAccepted(255, 0, 0);
const QString kRefusedStyle = QStringLiteral(
    "QLineEdit { border: 2px solid rgb(204, 0, 0); background: palette(base); color: palette(text); }");
} // namespace

void colourField(QLineEdit *edit, bool acceptable)
{
    QPalette palette = edit->palette();
    // The normal colour comes from the window, as the field's own base may still be red from an
    // earlier call.
    palette.setColor(QPalette::Base,
                     acceptable ? edit->window()->palette().color(QPalette::Base) : kNotAccepted);
    edit->setPalette(palette);
}

void markRefused(QLineEdit *edit, bool acceptable)
{
    // The const reference keeps the conditional's temporary alive until the function returns.
    const QString &style = acceptable ? QString() : kRefusedStyle;
    if (edit->styleSheet() != style)
        edit->setStyleSheet(style);
}
