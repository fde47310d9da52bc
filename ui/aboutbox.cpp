// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutbox.h"

#include "spec/notice.h"
#include "spec/version.h"
#include "ui/appicon.h"

#include <QFile>
#include <QMessageBox>

using namespace Qt::StringLiterals;

// Makes the program's own box from a short text and the licence read from the built-in resources,
// shows it until the user closes it, and leaves the box about Qt to Qt itself.
QString AboutBox::text()
{
    return u"%1, версия %2\n\n"
           "Расчёт материалов для облицовки фасада металлическим сайдингом на вентилируемом "
           "каркасе: спецификация, смета и чертёж.\n\n"
           "Распространяется на условиях GNU GPL 3 или более поздняя версия, без каких-либо "
           "гарантий. Полный текст лицензии — в подробностях этого окна."_s.arg(
               Notice::applicationTitle(), QStringLiteral(OBLINOR_VERSION));
}

QString AboutBox::licence()
{
    QFile file(u":/legal/COPYING"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The bytes are read as UTF-8. When the resource can't be opened the text is empty, and
    // QMessageBox then shows no button for details.
    return QString::fromUtf8(file.readAll());
}

void AboutBox::showAbout(QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, u"О программе"_s, text(), QMessageBox::NoButton, parent);
    box.setObjectName(u"AboutBox"_s);
    box.setIconPixmap(applicationIcon().pixmap(64, 64));
    box.setDetailedText(licence());
    box.addButton(u"ОК"_s, QMessageBox::AcceptRole);
    box.exec();
}

void AboutBox::showAboutQt(QWidget *parent) { QMessageBox::aboutQt(parent, u"О Qt"_s); }
