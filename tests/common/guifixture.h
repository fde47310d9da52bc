#pragma once

#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/printdialog.h"

#include <QApplication>
#include <QList>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

// What a GUI test shares: message boxes, file and print dialogs answered from
// queues instead of shown, files in a temporary folder, and a watchdog that
// closes any real modal window so that no test can hang on one.
class GuiFixture
{
public:
    using Dialog = FileDialog::Request;

    QList<MessageBox::Request> boxes;          // every box that would have been shown
    QList<MessageBox::Answer> answers;         // answers for Yes/No boxes, in order
    QList<Dialog> dialogs;                     // every file dialog that would have been shown
    QList<std::optional<QString>> choices;     // paths chosen (nullopt: cancel), in order
    int printDialogs = 0;                      // print dialogs that would have been shown
    QList<std::optional<QString>> printFiles;  // PDF files printed to (nullopt: cancel), in order
    QStringList unexpected;                    // anything a test did not prepare for
    std::optional<QTemporaryDir> dir;

    void init()
    {
        dir.emplace();
        QVERIFY(dir->isValid());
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
        m_watchdog.setInterval(200);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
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
        dir.reset();
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QStringLiteral("; "))));
    }

    QString path(const QString &name) const { return dir->filePath(name); }

private:
    QTimer m_watchdog;
};

// QTEST_MAIN, on the offscreen platform unless the caller chose another.
#define OBLINOR_GUI_TEST_MAIN(TestObject)                                                  \
    int main(int argc, char *argv[])                                                       \
    {                                                                                      \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                       \
        QApplication app(argc, argv);                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        TestObject tc;                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                         \
        return QTest::qExec(&tc, argc, argv);                                              \
    }
