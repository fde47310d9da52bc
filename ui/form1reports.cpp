// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "report/estimatepage.h"
#include "report/messages.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "report/workbook.h"
#include "spec/clock.h"
#include "spec/tabletext.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/printdialog.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>

// The report as a page: the sheet of the DXF report and the inputs beneath it.

namespace {

// The sheet as the DXF report draws it, on a canvas of its own: the report's
// canvas keeps the drawing of the last DXF report.
FormDXF pageCanvas(const SpecTable &table)
{
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    return canvas;
}

} // namespace

void Form1::addPageReportActions(QMenu *reportMenu)
{
    QAction *pdfAction = reportMenu->addAction(QStringLiteral("Сохранить в PDF…"));
    pdfAction->setObjectName(QStringLiteral("PdfOtch"));
    connect(pdfAction, &QAction::triggered, this, &Form1::savePdfReport);

    QAction *printAction = reportMenu->addAction(QStringLiteral("Печать…"));
    printAction->setObjectName(QStringLiteral("PechatOtch"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &Form1::printReport);

    QAction *workbookAction = reportMenu->addAction(QStringLiteral("Сохранить в Excel (XLSX)…"));
    workbookAction->setObjectName(QStringLiteral("XlsxOtch"));
    connect(workbookAction, &QAction::triggered, this, &Form1::saveWorkbook);

    reportMenu->addSeparator(); // the clipboard, not a document
    QAction *copyAction = reportMenu->addAction(QStringLiteral("Копировать всю таблицу"));
    copyAction->setObjectName(QStringLiteral("CopyAll"));
    connect(copyAction, &QAction::triggered, this, &Form1::copyWholeTable);
}

ReportInputs Form1::pageInputs() const
{
    ReportInputs inputs;
    switch (m_project.outcome()) {
    case Project::Outcome::NotCalculated: inputs.state = ReportInputs::State::NotCalculated; break;
    case Project::Outcome::Completed: inputs.state = ReportInputs::State::Calculated; break;
    case Project::Outcome::Failed: inputs.state = ReportInputs::State::Failed; break;
    }
    inputs.values = m_project.calculatedInputs();
    inputs.date = Clock::now().date(); // the day the page is made
    inputs.failure = m_project.failureReason();
    inputs.object = m_project.header().object;
    return inputs;
}

void Form1::savePdfReport()
{
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {QStringLiteral("Документ PDF (*.pdf)"), proposedReportPath(u".pdf"),
               QStringLiteral(".pdf")});
    if (!path)
        return;
    const Result<Saved> saved = writeSpecificationPdfFile(pageCanvas(m_project.table()), pageInputs(),
                                                          *path, Report::estimatePages(estimate()));
    MessageBox::show(this, Report::pdfNotice(*path, saved));
}

void Form1::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Report::title());
    printer.setCreator(pdfCreator());
    printer.setPageLayout(reportPageLayout()); // the dialog offers the page it will get
    if (!PrintDialog::exec(this, printer))
        return;
    if (printSpecificationPage(printer, pageCanvas(m_project.table()), pageInputs(),
                               Report::estimatePages(estimate())))
        return;
    // The printer tells no reason; the user can at least tell where it went.
    const QString where =
        printer.outputFileName().isEmpty()
            ? QStringLiteral("на принтере «%1»").arg(printer.printerName())
            : QStringLiteral("в файл «%1»").arg(QDir::toNativeSeparators(printer.outputFileName()));
    MessageBox::show(
        this, Notice{.text = QStringLiteral("Не удалось напечатать спецификацию %1.").arg(where),
                     .icon = Notice::Icon::Stop});
}

void Form1::copyWholeTable()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // A spreadsheet pastes the HTML as a grid, a text editor takes the text.
    auto *table = new QMimeData;
    table->setText(TableText::plainText(m_project.table()));
    table->setHtml(TableText::html(m_project.table()));
    clipboard->setMimeData(table);
}

void Form1::saveWorkbook()
{
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {QStringLiteral("Книга Excel (*.xlsx)"), proposedReportPath(u".xlsx"),
               QStringLiteral(".xlsx")});
    if (!path)
        return;
    const Result<Saved> saved = Workbook::save(*path, m_project.table(), m_project.prices(),
                                               pageInputs());
    MessageBox::show(this, Report::workbookNotice(*path, saved));
}
