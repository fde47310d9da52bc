// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Driving Qt's real file dialog as a user does. The dialog runs its own event
// loop, so what the user does is set up before it opens: `act` runs once the
// dialog is the active modal window. Anything still modal after five seconds
// is rejected and counted, so a test that forgot to close it fails, not hangs.
class RealDialog : public QObject
{
public:
    RealDialog()
    {
        m_guard.setInterval(50);
        connect(&m_guard, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                m_modalSince.reset();
                return;
            }
            if (!m_modalSince) {
                m_modalSince.emplace(5000);
            } else if (m_modalSince->hasExpired()) {
                ++leftOpen;
                m_modalSince.reset();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_guard.start();
    }

    int leftOpen = 0; // modal windows the guard had to close

    void whenFileDialogShows(std::function<void(QFileDialog &)> act)
    {
        auto *poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [poll, act = std::move(act)] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        });
        poll->start();
    }

    static QLineEdit *nameField(QFileDialog &dialog)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }

    static QPushButton *button(QFileDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        return box ? box->button(which) : nullptr;
    }

    // The button that takes the name: Open or Save.
    static QPushButton *acceptButton(QFileDialog &dialog)
    {
        return button(dialog, dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                             : QDialogButtonBox::Open);
    }

    // Types the name into the file-name field, over what it held, and
    // presses the dialog's Open or Save button.
    static void typeAndAccept(QFileDialog &dialog, const QString &name)
    {
        QLineEdit *field = nameField(dialog);
        QPushButton *accept = acceptButton(dialog);
        if (!field || !accept) {
            dialog.reject();
            QFAIL("the file dialog has no name field or accept button");
        }
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, name);
        QCOMPARE(field->text(), name);
        QTest::mouseClick(accept, Qt::LeftButton);
    }

    static void cancel(QFileDialog &dialog)
    {
        QPushButton *cancelButton = button(dialog, QDialogButtonBox::Cancel);
        if (!cancelButton) {
            dialog.reject();
            QFAIL("the file dialog has no Cancel button");
        }
        QTest::mouseClick(cancelButton, Qt::LeftButton);
    }

private:
    QTimer m_guard;
    std::optional<QDeadlineTimer> m_modalSince;
};
