#pragma once

#include "ui/form1.h"
#include "ui/form2.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Doing what a user does with the real controls.
namespace User {

inline QAction *action(const Form1 &window, const char *name)
{
    auto *found = window.findChild<QAction *>(QLatin1String(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

inline void choose(const Form1 &window, const char *name)
{
    action(window, name)->trigger();
}

inline QLineEdit *field(const Form2 &window, int index)
{
    return window.findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(index));
}

// Selects all of the field's text and types over it, key by key.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) {
        // keyClicks takes Latin-1 only; Cyrillic goes in as the key's text.
        if (ch.unicode() < 0x80)
            QTest::keyClick(edit, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline void press(const QWidget &window, const char *buttonName)
{
    auto *button = window.findChild<QPushButton *>(QLatin1String(buttonName));
    if (!button)
        qFatal("no button %s", buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The input window's colour for a text that is not a number.
inline bool isRed(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

inline QStringList column(const Form1 &window, SpecColumn column)
{
    QStringList texts;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        texts << window.cell(row, column)->text();
    return texts;
}

} // namespace User
