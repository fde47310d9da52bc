// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// «Справка»: what the program is and under which licence, and Qt's own box.
namespace AboutBox {

// The box's text: the name, the version, what it does and the licence.
QString text();
// The licence itself, COPYING as built into the program.
QString licence();

// The modal box «О программе», the licence one click away (its details).
void showAbout(QWidget *parent);
// Qt's own box «О Qt».
void showAboutQt(QWidget *parent);

} // namespace AboutBox
