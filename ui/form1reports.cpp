// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "io/savefile.h"
#include "report/estimatepage.h"
#include "report/facadesdxf.h"
#include "report/layoutdxf.h"
#include "report/messages.h"
#include "report/morepages.h"
#include "report/pdfdocument.h"
#include "report/source.h"
#include "report/specreport.h"
#include "report/tabletext.h"
#include "report/workbook.h"
#include "spec/clock.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/printing.h"
#include "ui/windowing.h"

#include <QAction>
#include <QDir>
#include <QMenu>

// The report as a page: the sheet of the DXF report and the inputs beneath it.


void Form1::addPageReportActions(QMenu *reportMenu)
{
    QAction *pdfAction = reportMenu->addAction(QStringLiteral("Сохранить в PDF…"));
    pdfAction->setObjectName(QStringLiteral("PdfOtch"));
    connect(pdfAction, &QAction::triggered, this, &Form1::savePdfReport);

    QAction *printAction = reportMenu->addAction(QStringLiteral("Печать…"));
    printAction->setObjectName(QStringLiteral("PechatOtch"));
    // QKeySequence::Print is the platform's own print key, Ctrl+P on Windows. The action holds it,
    // so it also works while the menu is closed.
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &Form1::printReport);

    // The customer's estimate alone: none while nothing is priced.
    QAction *estimateAction = reportMenu->addAction(QStringLiteral("Сохранить смету в PDF…"));
    estimateAction->setObjectName(QStringLiteral("SmetaPdf"));
    // One lambda serves the first state and each later change. With no priced position the action
    // is grey; with the first one it can be chosen.
    const auto enableEstimate = [this, estimateAction] {
        estimateAction->setEnabled(m_project.estimate().pricedPositions() > 0);
    };
    // connect() does not run the slot for the state the project is already in. Without this call a
    // new action, enabled by default, would stay enabled on an unpriced project until its first
    // change.
    enableEstimate();
    // The action is the context object: the connection ends with it, so the lambda never runs with
    // a pointer to a deleted action.
    connect(&m_project, &Project::changed, estimateAction, enableEstimate);
    connect(estimateAction, &QAction::triggered, this, [this] {
        const std::optional<QString> path = FileDialog::chooseSavePath(
            this, {QStringLiteral("Документ PDF (*.pdf)"), Report::proposedEstimatePdfPath(),
                   QStringLiteral(".pdf")});
        // No path means that none was chosen: nothing is written and nothing is said.
        if (!path)
            return;
        // The file is written while the arguments are evaluated, so the notice gets the finished
        // result and tells a success and a failure alike.
        MessageBox::show(
            this, Report::pdfNotice(*path, Report::writeEstimatePdfFile(reportSource(), *path)));
    });

    QAction *workbookAction = reportMenu->addAction(QStringLiteral("Сохранить в Excel (XLSX)…"));
    workbookAction->setObjectName(QStringLiteral("XlsxOtch"));
    connect(workbookAction, &QAction::triggered, this, &Form1::saveWorkbook);

    reportMenu->addSeparator(); // the clipboard, not a document
    QAction *copyAction = reportMenu->addAction(QStringLiteral("Копировать всю таблицу"));
    copyAction->setObjectName(QStringLiteral("CopyAll"));
    connect(copyAction, &QAction::triggered, this, &Form1::copyWholeTable);

    reportMenu->addSeparator(); // the house, not the sheet
    QAction *facadesAction = reportMenu->addAction(QStringLiteral("Сохранить фасады в DXF…"));
    facadesAction->setObjectName(QStringLiteral("FasadyDxf"));
    connect(facadesAction, &QAction::triggered, this, &Form1::saveFacadesDrawing);

    QAction *layoutAction = reportMenu->addAction(QStringLiteral("Сохранить раскладку в DXF…"));
    layoutAction->setObjectName(QStringLiteral("RaskladkaDxf"));
    // The drawing is made before a path is asked for, the other way round from the PDF and the
    // workbook: a layout that cannot be drawn is told at once, not after the user has picked a
    // file name.
    connect(layoutAction, &QAction::triggered, this, [this] {
        // The layout of the facades the table was calculated from, as every document takes it.
        const Result<QByteArray> drawing = Report::layoutDxfOf(reportSource());
        if (!drawing) {
            MessageBox::show(this, Notice{.text = QStringLiteral("Чертёж раскладки не сохранён: %1. "
                                                                 "Опишите фасады в окне «Фасады "
                                                                 "дома», примените их и выполните "
                                                                 "расчёт.")
                                                      .arg(drawing.failure().reason),
                                          .icon = Notice::Icon::Information});
            return;
        }
        const std::optional<QString> path = FileDialog::chooseSavePath(
            this, {QStringLiteral("Чертёж DXF (*.dxf)"), Report::proposedLayoutDxfPath(),
                   QStringLiteral(".dxf")});
        if (!path)
            return;
        // The bytes made above are written; the drawing is not made a second time after the
        // dialog. On Windows toNativeSeparators() turns C:/a/b.dxf into C:\a\b.dxf; the path is
        // otherwise the same.
        MessageBox::show(
            this, Report::drawingNotice(saveBytes(QDir::toNativeSeparators(*path), drawing.value())));
    });
}

// Goes in the same order as the layout action: draw, stop with a hint if that fails, ask for the
// path, write. Keep drawing.value() below the check, since only a successful result has a value.
void Form1::saveFacadesDrawing()
{
    // The facades the table was calculated from, as every document takes them.
    const Result<QByteArray> drawing = Report::facadesDxfOf(reportSource());
    if (!drawing) {
        MessageBox::show(this, Notice{.text = QStringLiteral("Чертёж фасадов не сохранён: %1. Опишите "
                                                             "фасады в окне «Фасады дома», примените "
                                                             "их и выполните расчёт.")
                                                  .arg(drawing.failure().reason),
                                      .icon = Notice::Icon::Information});
        return;
    }
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {QStringLiteral("Чертёж DXF (*.dxf)"), Report::proposedFacadesDxfPath(),
               QStringLiteral(".dxf")});
    if (!path)
        return;
    MessageBox::show(
        this, Report::drawingNotice(saveBytes(QDir::toNativeSeparators(*path), drawing.value())));
}

// Nothing is stored: the estimate is worked out from the project on each call and dated by the
// clock at that moment, so a call after midnight carries the next date.
Estimate Form1::estimate() const { return m_project.estimate(Clock::now().date()); }

// Gathers what a document needs from the project as it stands at the call. A caller that needs
// several parts takes one Source and reads them all from it: calling this once per part would read
// the clock each time and could date the parts differently around midnight.
Report::Source Form1::reportSource() const
{
    return Report::sourceOf(m_project, Clock::now().date()); // the day the document is made
}

void Form1::savePdfReport()
{
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {QStringLiteral("Документ PDF (*.pdf)"), proposedReportPath(u".pdf"),
               QStringLiteral(".pdf")});
    if (!path)
        return;
    // Taken after the dialog is answered, so a cancelled save costs no calculation, and the sheet,
    // the inputs and the further pages below come from one state of the project.
    const Report::Source source = reportSource();
    const Result<Saved> saved = writeSpecificationPdfFile(Report::sheetOf(source), source.inputs,
                                                          *path, Report::morePagesOf(source));
    MessageBox::show(this, Report::pdfNotice(*path, saved));
}

// Only describes the job: the pages are painted when Printing calls the lambda. It captures this,
// so the form must still exist at that time.
void Form1::printReport()
{
    const PrintJob job = Printing::reportJob(this, Report::title(), [this](QPagedPaintDevice &printer) {
        const Report::Source source = reportSource(); // as chosen, once chosen
        // Takes the same sheet, inputs and further pages as savePdfReport(), which keeps paper and
        // PDF alike. Only success or failure goes back to the job, as a bool.
        return bool(printSpecificationPage(printer, Report::sheetOf(source), source.inputs,
                                           Report::morePagesOf(source)));
    });
    Printing::printAndTell(job, QStringLiteral("спецификацию"));
}

// Offers one table in two forms, plain text and HTML. Both are read straight from the project, not
// through reportSource(), so no document date is involved.
void Form1::copyWholeTable()
{
    Windowing::copy(TableText::plainText(m_project.table()), TableText::html(m_project.table()));
}

void Form1::saveWorkbook()
{
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {QStringLiteral("Книга Excel (*.xlsx)"), proposedReportPath(u".xlsx"),
               QStringLiteral(".xlsx")});
    if (!path)
        return;
    // As for the PDF, one source is taken once the path is known; the table, estimate, inputs,
    // header, facades and layout all belong to the same moment.
    const Report::Source source = reportSource();
    const Result<Saved> saved = Workbook::save(*path, source.table, source.estimate, source.inputs,
                                               source.header, source.facades, source.layout);
    MessageBox::show(this, Report::workbookNotice(*path, saved));
}
