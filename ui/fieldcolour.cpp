// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fieldcolour.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace {
const QColor kNotAccepted(255, 0, 0);
}

void colourField(QLineEdit *edit, bool acceptable)
{
    // Starts from the field's own palette so its other colours stay.
    QPalette palette = edit->palette();
    // The normal base comes from the window, because the field's own may still be red from an
    // earlier call.
    palette.setColor(QPalette::Base,
                     acceptable ? edit->window()->palette().color(QPalette::Base) : kNotAccepted);
    edit->setPalette(palette);
}
