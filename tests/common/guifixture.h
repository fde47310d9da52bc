// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/owndefaults.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/printdialog.h"

#include <QApplication>
#include <QList>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

// What a GUI test shares: message boxes, file and print dialogs answered from
// queues instead of shown, files in a temporary folder, and a watchdog that
// closes any real modal window so that no test can hang on one.
class GuiFixture
{
public:
    using Dialog = FileDialog::Request;

    QList<MessageBox::Request> boxes;         // every box that would have been shown
    QList<MessageBox::Answer> answers;        // answers for Yes/No boxes, in order
    QList<Dialog> dialogs;                    // every file dialog that would have been shown
    QList<std::optional<QString>> choices;    // paths chosen (nullopt: cancel), in order
    int printDialogs = 0;                     // print dialogs that would have been shown
    QList<std::optional<QString>> printFiles; // PDF files printed to (nullopt: cancel), in order
    QStringList unexpected;                   // anything a test did not prepare for
    std::optional<QTemporaryDir> dir;

    void init()
    {
        dir.emplace();
        QVERIFY(dir->isValid());
        // The builder's own details and prices a window starts with are the
        // test's, in its folder: none unless the test writes them.
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
        OwnDefaults::setFolder(dir->filePath(QStringLiteral("config/oblinor")));
        MessageBox::setHook([this](const MessageBox::Request &request) {
            boxes << request;
            if (request.buttons == MessageBox::Buttons::Ok)
                return MessageBox::Answer::Ok;
            if (answers.isEmpty()) {
                unexpected << QStringLiteral("question: ") + request.notice.text;
                return MessageBox::Answer::No;
            }
            return answers.takeFirst();
        });
        FileDialog::setHook([this](const FileDialog::Request &request) -> std::optional<QString> {
            dialogs << request;
            if (choices.isEmpty()) {
                unexpected << QStringLiteral("file dialog");
                return std::nullopt;
            }
            return choices.takeFirst();
        });
        PrintDialog::setHook([this](QPrinter &printer) {
            ++printDialogs;
            if (printFiles.isEmpty()) {
                unexpected << QStringLiteral("print dialog");
                return false;
            }
            const std::optional<QString> file = printFiles.takeFirst();
            if (!file)
                return false;
            // A printer that writes a PDF file, as the dialog's "print to file".
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(*file);
            return true;
        });
        m_driverPoll.setInterval(0);
        QObject::connect(&m_driverPoll, &QTimer::timeout, &m_driverPoll, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || m_drivers.isEmpty())
                return;
            const std::function<void(QWidget *)> drive = m_drivers.takeFirst();
            if (m_drivers.isEmpty())
                m_driverPoll.stop();
            drive(modal);
        });
        m_watchdog.setInterval(200);
        QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] {
            if (!m_drivers.isEmpty())
                return; // a test waits for this window to drive it
            if (QWidget *modal = QApplication::activeModalWidget()) {
                unexpected << QStringLiteral("modal window: ") + modal->windowTitle();
                modal->close();
            }
        });
        m_watchdog.start();
    }

    // Call from cleanup(): resets the seams and fails on what was unexpected.
    void cleanup()
    {
        m_watchdog.stop();
        m_watchdog.disconnect();
        m_driverPoll.stop();
        m_driverPoll.disconnect();
        if (!m_drivers.isEmpty())
            unexpected << QStringLiteral("no modal window came to be driven");
        m_drivers.clear();
        MessageBox::setHook({});
        FileDialog::setHook({});
        PrintDialog::setHook({});
        const QStringList seen = unexpected;
        boxes.clear();
        answers.clear();
        dialogs.clear();
        choices.clear();
        printDialogs = 0;
        printFiles.clear();
        unexpected.clear();
        qunsetenv("HOMEDRIVE");
        qunsetenv("HOMEPATH");
        qunsetenv("XDG_CONFIG_HOME");
        OwnDefaults::setFolder(QString());
        dir.reset();
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QStringLiteral("; "))));
    }

    QString path(const QString &name) const { return dir->filePath(name); }
    // The reports' folder inside the test's own, through HOMEDRIVE and HOMEPATH
    // until cleanup(): the path of its «Рабочий стол», which is not made.
    QString reportDesktopHere()
    {
        qputenv("HOMEDRIVE", "");
        qputenv("HOMEPATH", dir->path().toUtf8());
        return path(QStringLiteral("Рабочий стол"));
    }
    // `name` in the test's folder, queued as the next file dialog's choice.
    QString nextChoice(const QString &name)
    {
        const QString chosen = path(name);
        choices << chosen;
        return chosen;
    }

    // For a test of a real modal window: `drive` gets the next one that comes
    // up, from inside its own event loop, and the watchdog leaves it alone.
    void whenModal(std::function<void(QWidget *)> drive)
    {
        m_drivers << std::move(drive);
        m_driverPoll.start();
    }

private:
    QTimer m_watchdog;
    QTimer m_driverPoll;
    QList<std::function<void(QWidget *)>> m_drivers;
};

// QTEST_MAIN, on the offscreen platform unless the caller chose another.
#define OBLINOR_GUI_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
