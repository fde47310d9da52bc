// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/calculationcases.h"
#include "common/guifixture.h"
#include "spec/numbers.h"
#include "ui/copybutton.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/projectdialog.h"
#include "ui/smetawindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// The controls' object names. Tests find controls through here only,
// so each name is written once on the test side.
namespace Names {

inline QString field(int index) { return QStringLiteral("Text1_%1").arg(index); }
inline QString caption(int index) { return QStringLiteral("Label1_%1").arg(index); }
inline constexpr const char *ApplyButton = "Command1";
inline constexpr const char *SaveButton = "Command2";
inline constexpr const char *OpenButton = "Command3";

inline constexpr const char *InputAction = "Ishodnie";
inline constexpr const char *CalculateAction = "Raschet";
inline constexpr const char *ReportMenu = "Ottth";
inline constexpr const char *ReportAction = "DFXOtch";
inline constexpr const char *ReportAsAction = "DFXOtchKak";
inline constexpr const char *PdfAction = "PdfOtch";
inline constexpr const char *PrintAction = "PechatOtch";
inline constexpr const char *CopyTableAction = "CopyAll";
inline constexpr const char *WorkbookAction = "XlsxOtch";

// Fields of Qt's own dialogs, by the names Qt gives them.
inline constexpr const char *FileNameField = "fileNameEdit"; // QFileDialog
inline constexpr const char *PrintFileField = "filename";    // QPrintDialog, "print to file"
inline constexpr const char *PrinterChoice = "printers";     // QPrintDialog

// The main window's header cells are elements 6, 1, 2, 4 and 3 of Label1.
inline QString headerCell(SpecColumn column)
{
    static constexpr int index[SpecColumnCount] = {6, 1, 2, 4, 3};
    return QStringLiteral("Label1_%1").arg(index[int(column)]);
}
inline QString tableCell(SpecColumn column, int row)
{
    static constexpr const char *array[SpecColumnCount] = {"Npp", "Label2", "Label3", "Label4",
                                                           "Label5"};
    return QStringLiteral("%1_%2").arg(QLatin1String(array[int(column)])).arg(row);
}
inline QString copyButton(int index) { return QStringLiteral("CopyClic_%1").arg(index); }

// The estimate window and its menu-bar command.
inline constexpr const char *SmetaAction = "Smeta";
inline QString smetaCell(const char *array, int row)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row);
}
inline QString priceField(int row) { return smetaCell("SmetaPrice", row); }
inline QString costCell(int row) { return smetaCell("SmetaCost", row); }
inline QString smetaQuantity(int row) { return smetaCell("SmetaQuantity", row); }
inline constexpr const char *SmetaTotal = "SmetaTotal";
inline constexpr const char *SmetaUnpriced = "SmetaTotalCaption"; // says what it leaves out
inline constexpr const char *OpenPricesButton = "OpenPrices";
inline constexpr const char *SavePricesButton = "SavePrices";
inline constexpr const char *CopySmetaButton = "CopySmeta";

} // namespace Names

// A shared calculation case by its tag, for the windows' tests.
inline const CalculationCases::Case &calculationCase(const char *tag)
{
    static const QList<CalculationCases::Case> cases = CalculationCases::all();
    for (const CalculationCases::Case &c : cases) {
        if (qstrcmp(c.tag, tag) == 0)
            return c;
    }
    qFatal("no calculation case %s", tag);
}

// Doing what a user does with the real controls.
namespace User {

template<typename Control>
Control *control(const QObject &window, const QString &name)
{
    auto *found = window.findChild<Control *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The main window a test drives: shown, its numbers in the Russian form.
inline Form1 *showMainWindow()
{
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    auto *window = new Form1;
    window->show();
    return window;
}
// Closed again, with the seams its dialogs may have been given put back.
inline void closeMainWindow(Form1 *window)
{
    delete window;
    ProjectDialog::setHook({});
    QLocale::setDefault(QLocale::c());
}

// The fixture set up and the main window shown, as the window tests begin;
// both put away again, the window's seams too, as they end.
inline Form1 *begin(GuiFixture &fixture)
{
    fixture.init();
    return showMainWindow();
}
inline void end(GuiFixture &fixture, Form1 *&window)
{
    closeMainWindow(window);
    window = nullptr;
    fixture.cleanup();
}

// A window's command by its name, as a user chooses it.
inline QAction *action(const QObject &window, const char *name)
{
    return control<QAction>(window, QLatin1String(name));
}

// The main window's commands.
inline QAction *inputAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::InputAction));
}
inline QAction *calculateAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::CalculateAction));
}
inline QMenu *reportMenu(const Form1 &window)
{
    return control<QMenu>(window, QLatin1String(Names::ReportMenu));
}
inline QAction *reportAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::ReportAction));
}

inline QAction *reportAsAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::ReportAsAction));
}

// Ishodnie: the input window it opened.
inline Form2 *openInputWindow(const Form1 &window)
{
    inputAction(window)->trigger();
    return window.inputWindow();
}
inline QAction *pdfAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::PdfAction));
}
inline QAction *printAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::PrintAction));
}
inline QAction *copyTableAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::CopyTableAction));
}

inline void calculate(const Form1 &window) { calculateAction(window)->trigger(); }
inline void exportReport(const Form1 &window) { reportAction(window)->trigger(); }
inline void saveReportAs(const Form1 &window) { reportAsAction(window)->trigger(); }
inline QAction *workbookAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::WorkbookAction));
}
inline void saveWorkbook(const Form1 &window) { workbookAction(window)->trigger(); }
inline QAction *smetaAction(const Form1 &window)
{
    return control<QAction>(window, QLatin1String(Names::SmetaAction));
}
// Smeta: the estimate window it opened or brought forward.
inline SmetaWindow *openSmetaWindow(const Form1 &window)
{
    smetaAction(window)->trigger();
    return window.smetaWindow();
}
inline void savePdf(const Form1 &window) { pdfAction(window)->trigger(); }
inline void print(const Form1 &window) { printAction(window)->trigger(); }
inline void copyTable(const Form1 &window) { copyTableAction(window)->trigger(); }

inline QLabel *headerCell(const Form1 &window, SpecColumn column)
{
    return control<QLabel>(window, Names::headerCell(column));
}
inline QLabel *tableCell(const Form1 &window, SpecColumn column, int row)
{
    return control<QLabel>(window, Names::tableCell(column, row));
}
inline CopyButton *copyButton(const Form1 &window, int index)
{
    return control<CopyButton>(window, Names::copyButton(index));
}

// The input window's controls.
inline QLineEdit *field(const Form2 &window, int index)
{
    return control<QLineEdit>(window, Names::field(index));
}
inline QLabel *caption(const Form2 &window, int index)
{
    return control<QLabel>(window, Names::caption(index));
}
inline QPushButton *applyButton(const Form2 &window)
{
    return control<QPushButton>(window, QLatin1String(Names::ApplyButton));
}
inline QPushButton *saveButton(const Form2 &window)
{
    return control<QPushButton>(window, QLatin1String(Names::SaveButton));
}
inline QPushButton *openButton(const Form2 &window)
{
    return control<QPushButton>(window, QLatin1String(Names::OpenButton));
}

// Clicks with the mouse, as a user does.
inline void apply(const Form2 &window) { QTest::mouseClick(applyButton(window), Qt::LeftButton); }
inline void save(const Form2 &window) { QTest::mouseClick(saveButton(window), Qt::LeftButton); }
inline void open(const Form2 &window) { QTest::mouseClick(openButton(window), Qt::LeftButton); }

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

// Types the inputs into the input window, applies and calculates, all
// through the windows' own controls.
inline void calculateWith(const Form1 &window, const InputData &input)
{
    Form2 *inputWindow = openInputWindow(window);
    for (int i = 0; i < InputData::FieldCount; ++i)
        typeInto(field(*inputWindow, i), NumberToText(input.field(i), window.project().numberFormat()));
    apply(*inputWindow);
    calculate(window);
}

// The estimate window's controls.
inline QLineEdit *priceField(const SmetaWindow &window, int row)
{
    return control<QLineEdit>(window, Names::priceField(row));
}
inline QLabel *costCell(const SmetaWindow &window, int row)
{
    return control<QLabel>(window, Names::costCell(row));
}
inline QLabel *smetaQuantity(const SmetaWindow &window, int row)
{
    return control<QLabel>(window, Names::smetaQuantity(row));
}
inline QLabel *smetaTotal(const SmetaWindow &window)
{
    return control<QLabel>(window, QLatin1String(Names::SmetaTotal));
}
inline QLabel *smetaUnpriced(const SmetaWindow &window)
{
    return control<QLabel>(window, QLatin1String(Names::SmetaUnpriced));
}
inline void click(const SmetaWindow &window, const char *button)
{
    QTest::mouseClick(control<QPushButton>(window, QLatin1String(button)), Qt::LeftButton);
}
inline QStringList costs(const SmetaWindow &window)
{
    QStringList texts;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        texts << costCell(window, row)->text();
    return texts;
}

// The input window's colour for a text that is not a number.
inline bool isRed(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// The estimate window's mark of a field that does not take its text: a red
// frame round a field that stays light, its text readable.
inline bool isFramedRed(QLineEdit *edit)
{
    const QImage image = edit->grab().toImage();
    const QColor frame = image.pixelColor(0, image.height() / 2);
    const QColor inside = image.pixelColor(image.width() / 2, 3);
    return frame.red() > 150 && frame.green() < 60 && inside.lightness() > 200;
}

// Ishodnie, every field typed as the locale writes its number, Apply.
inline void applyTyped(const Form1 &window, const QList<double> &inputs)
{
    Form2 *input = openInputWindow(window);
    for (int i = 0; i < InputData::FieldCount; ++i)
        typeInto(field(*input, i), NumberToText(inputs[i], window.project().numberFormat()));
    apply(*input);
}

inline QStringList column(const Form1 &window, SpecColumn column)
{
    QStringList texts;
    for (int row = 0; row < SpecTable::RowCount; ++row)
        texts << window.cell(row, column)->text();
    return texts;
}

} // namespace User
