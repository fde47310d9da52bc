// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "report/messages.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/clock.h"
#include "spec/numbers.h"
#include "ui/aboutbox.h"
#include "ui/appicon.h"
#include "ui/copybutton.h"
#include "ui/fasadywindow.h"
#include "ui/filedialog.h"
#include "ui/form2.h"
#include "ui/messagebox.h"
#include "ui/ownsettings.h"
#include "ui/placement.h"
#include "ui/raskladkawindow.h"
#include "ui/smetawindow.h"
#include "ui/tablecell.h"
#include "ui/twips.h"
#include "ui/windowfont.h"
#include "ui/windowing.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace {

struct ColumnGeometry
{
    SpecColumn column;
    const char *cellArray; // the control array's name, for objectName
    int headerIndex;       // element of the header array Label1
    int left;
    int width;
    int copyLeft; // the copy button above the header
};

constexpr ColumnGeometry kColumns[SpecColumnCount] = {
    {SpecColumn::Mark, "Npp", 6, 0, 1185, 495},
    {SpecColumn::Designation, "Label2", 1, 1170, 2805, 2430},
    {SpecColumn::Name, "Label3", 2, 3960, 4110, 5895},
    {SpecColumn::Unit, "Label4", 4, 8055, 1005, 8415},
    {SpecColumn::Quantity, "Label5", 3, 9045, 915, 9405},
};

constexpr int kClientWidth = 9960;
constexpr int kHeaderHeight = 510;
constexpr int kRowTop = 495;
constexpr int kRowPitch = 315; // 15 less than the height, so frames share a line
constexpr int kRowHeight = 330;
constexpr int kTableBottom = kRowTop + kRowPitch * (SpecTable::RowCount - 1) + kRowHeight;
// The menu bar and frame differ from the classic desktop's, so the client area
// is sized instead: every row visible, with a small margin below.
constexpr int kBottomMargin = 150;

TableCell *makeCell(QWidget *parent, const QString &name, const QRect &geometry, Qt::Alignment alignment)
{
    auto *cell = new TableCell(parent);
    cell->setObjectName(name);
    cell->setGeometry(geometry);
    cell->setAlignment(alignment);
    return cell;
}

// Longer than this, the numbers of a tooltip go on a line of their own
// above their value (about 430 pixels in the window's font).
constexpr qsizetype kLongestToolTipLine = 80;

// How a quantity was reached: the formula, then its numbers, their value
// and the rounding; the value on a line of its own where that would be long.
QString toolTipOf(const Calculation::Explanation &explanation)
{
    if (explanation.isEmpty())
        return QString();
    QString formula = explanation.formula;
    if (!explanation.note.isEmpty())
        formula += (formula.size() + explanation.note.size() < kLongestToolTipLine ? QLatin1Char(' ')
                                                                                   : QLatin1Char('\n'))
                   + explanation.note;
    QString working = explanation.working;
    const qsizetype value = working.lastIndexOf(QStringLiteral(" = "));
    if (working.size() > kLongestToolTipLine && value > 0)
        working[value] = QLatin1Char('\n');
    return formula + QLatin1Char('\n') + working;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    refreshCaption();
    setWindowIcon(applicationIcon());
    setFont(WindowFont::font());

    auto *client = new QWidget(this);
    client->setFixedSize(Twips::size(kClientWidth, kTableBottom + kBottomMargin));
    setCentralWidget(client);

    buildTable(client);
    buildMenus();
    OwnSettings::takeAtStart(m_project);

    // Every view redraws from the document when it says it changed.
    connect(&m_project, &Project::tableChanged, this, &Form1::refreshTable);
    const auto enableCalculation = [this] { m_calculateAction->setEnabled(m_project.inputsKnown()); };
    connect(&m_project, &Project::inputsChanged, this, enableCalculation);
    connect(&m_project, &Project::facadesChanged, this, enableCalculation);
    connect(&m_project, &Project::fileChanged, this, &Form1::refreshCaption);
    connect(&m_project, &Project::facadesChanged, this, &Form1::refreshCaption);
    // Another document: the input window's texts are of the one before, and
    // it closes without applying them, as its own close does.
    connect(&m_project, &Project::replaced, this, [this] {
        if (m_inputWindow)
            m_inputWindow->close();
    });
    refreshTable();

    // A fixed frame: the user cannot resize or maximise the window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1() = default;

void Form1::buildTable(QWidget *client)
{
    for (const ColumnGeometry &column : kColumns) {
        TableCell *header = makeCell(client, QStringLiteral("Label1_%1").arg(column.headerIndex),
                                     Twips::rect(column.left, 0, column.width, kHeaderHeight),
                                     Qt::AlignHCenter | Qt::AlignTop); // the lower half holds the copy button
        header->setContents(Catalogue::columnHeader(column.column));
        m_headers[int(column.column)] = header;
        addCopyButton(client, column.column, column.copyLeft);
        const Qt::Alignment alignment = column.column == SpecColumn::Name
                                            ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignCenter;
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            m_cells[row][int(column.column)] = makeCell(
                client, QStringLiteral("%1_%2").arg(QLatin1String(column.cellArray)).arg(row),
                Twips::rect(column.left, kRowTop + kRowPitch * row, column.width, kRowHeight),
                alignment);
        }
    }
}

void Form1::addCopyButton(QWidget *client, SpecColumn column, int left)
{
    const int index = int(column);
    auto *button = new CopyButton(client);
    button->setObjectName(QStringLiteral("CopyClic_%1").arg(index));
    button->setGeometry(Twips::rect(left, 270, 225, 195));
    const QString name = Catalogue::columnHeader(column).trimmed();
    button->setToolTip(QStringLiteral("Копировать столбец «%1» в буфер обмена").arg(name));
    button->setAccessibleName(QStringLiteral("Копировать столбец «%1»").arg(name));
    button->raise(); // above its header cell
    connect(button, &CopyButton::clicked, this, [this, column] { copyColumn(column); });
}

void Form1::copyColumn(SpecColumn column) { Windowing::copy(m_project.table().columnText(column)); }

void Form1::buildMenus()
{
    QMenuBar *bar = menuBar();

    auto *inputAction = new QAction(QStringLiteral("Ввести исходные данные"), this);
    inputAction->setObjectName(QStringLiteral("Ishodnie"));
    connect(inputAction, &QAction::triggered, this, &Form1::openInputWindow);
    bar->addAction(inputAction);

    m_calculateAction = new QAction(QStringLiteral("Выполнить расчёт"), this);
    m_calculateAction->setObjectName(QStringLiteral("Raschet"));
    m_calculateAction->setEnabled(false); // until the first apply of the input window
    // The key spreadsheets recalculate with; a disabled action ignores it.
    m_calculateAction->setShortcut(QKeySequence(Qt::Key_F9));
    connect(m_calculateAction, &QAction::triggered, this, &Form1::runCalculation);
    bar->addAction(m_calculateAction);

    QMenu *reportMenu = bar->addMenu(QStringLiteral("Отчёт"));
    reportMenu->setObjectName(QStringLiteral("Ottth"));
    QAction *reportAction = reportMenu->addAction(
        QStringLiteral("Вывести в графическом варианте (DXF формат)"));
    reportAction->setObjectName(QStringLiteral("DFXOtch"));
    connect(reportAction, &QAction::triggered, this, &Form1::exportReport);
    QAction *reportAsAction = reportMenu->addAction(QStringLiteral("Сохранить чертёж как…"));
    reportAsAction->setObjectName(QStringLiteral("DFXOtchKak"));
    connect(reportAsAction, &QAction::triggered, this, &Form1::saveReportAs);
    addPageReportActions(reportMenu);
    addSmetaAction(bar);
    addFasadyAction(bar);
    addProjectMenu(bar);
    addHelpMenu(bar);
    reportMenu->setToolTipsVisible(true);
    nameTheKeys();
    bar->installEventFilter(this); // the menu bar shows no tooltips of its own
}

void Form1::addHelpMenu(QMenuBar *bar)
{
    QMenu *help = bar->addMenu(QStringLiteral("Справка"));
    help->setObjectName(QStringLiteral("Spravka"));
    QAction *about = help->addAction(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("OProgramme"));
    connect(about, &QAction::triggered, this, [this] { AboutBox::showAbout(this); });
    QAction *aboutQt = help->addAction(QStringLiteral("О Qt"));
    aboutQt->setObjectName(QStringLiteral("OQt"));
    connect(aboutQt, &QAction::triggered, this, [this] { AboutBox::showAboutQt(this); });
}

void Form1::nameTheKeys()
{
    // A command of the menu bar shows nothing of its key: every command with
    // one names it in its tooltip, «Выполнить расчёт (F9)».
    for (QAction *action : findChildren<QAction *>()) {
        if (!action->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                action->text(), action->shortcut().toString(QKeySequence::NativeText)));
    }
}

QLabel *Form1::cell(int row, SpecColumn column) const { return m_cells[row][int(column)]; }

void Form1::refreshTable()
{
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column) {
            const SpecColumn which = SpecColumn(column);
            m_cells[row][column]->setContents(
                m_project.table()[row].cell(which),
                which == SpecColumn::Quantity ? toolTipOf(m_project.explanations()[row]) : QString());
        }
    }
}

void Form1::applyInput(const InputData &input)
{
    if (m_keepFacades) {
        m_keepFacades = false;
        m_project.applyInputsToHouse(input);
        return;
    }
    m_project.applyInputs(input); // Raschet follows, and is never disabled again
}

bool Form1::confirmApply()
{
    m_keepFacades = false;
    if (!m_project.facadesAreTheSource())
        return true;
    const std::optional<int> chosen = MessageBox::choose(
        m_inputWindow.get(),
        Notice{.text = QStringLiteral("Расчёт сейчас ведётся по фасадам дома. Что использовать?\n"
                                      "«Использовать фасады» — из шести значений взять только "
                                      "толщину утеплителя и длину панелей; «Использовать шесть "
                                      "значений» — считать по ним, список фасадов останется в проекте."),
               .icon = Notice::Icon::Question},
        {QStringLiteral("Использовать фасады"), QStringLiteral("Использовать шесть значений")});
    if (!chosen)
        return false;
    if (*chosen == 0)
        m_keepFacades = true;
    else
        m_project.useInputs();
    return true;
}

void Form1::bringBack()
{
    setEnabled(true);
    Windowing::bringToFront(*this);
}

void Form1::openInputWindow()
{
    if (!m_inputWindow) {
        // Not a child: the input window is a top-level window of its own.
        m_inputWindow = std::make_unique<Form2>(m_project.numberFormat());
        connect(m_inputWindow.get(), &Form2::applied, this, &Form1::applyInput);
        m_inputWindow->setApplyCheck([this](const InputData &) { return confirmApply(); });
        connect(m_inputWindow.get(), &Form2::closed, this, &Form1::inputWindowClosed);
        // Kept here, as the window ends when it closes: the next one proposes it.
        m_inputWindow->setLastFile(m_lastInputFile);
        connect(m_inputWindow.get(), &Form2::fileUsed, this,
                [this](const QString &path) { m_lastInputFile = path; });
        // Centred on this window and wholly on its screen; its frame is taken
        // to be as wide as this one's, which the window system has drawn already.
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        m_inputWindow->move(
            centredWithin(m_inputWindow->size(), frame, outer, screen()->availableGeometry()));
    }
    m_inputWindow->fill(m_project.inputData());
    m_inputWindow->bringToFront();
}

void Form1::inputWindowClosed()
{
    bringBack();
    // Closing ends the window; the next Ishodnie builds it anew. Deleted
    // later, since this runs inside its own close.
    if (Form2 *ending = m_inputWindow.release()) {
        ending->disconnect(this); // a closed window has nothing more to tell
        ending->deleteLater();
    }
}

void Form1::runCalculation()
{
    if (m_project.calculate())
        return;
    const Notice failed{Calculation::inputDataError()};
    // The six-input calculation's message as it is; for a house, which facade and why behind it.
    if (m_project.facadesAreTheSource())
        MessageBox::showWithDetails(this, failed, m_project.failureReason());
    else
        MessageBox::show(this, failed);
}

void Form1::exportReport()
{
    if (!m_canvas)
        m_canvas = std::make_unique<FormDXF>(); // kept with its last drawing until the next
    *m_canvas = Report::sheetOf(reportSource());
    const Notice outcome = Report::drawingNotice(m_canvas->SozdanieDXF(reportPath()));
    // Without its folder the report can go nowhere: the user may choose a place.
    if (outcome.icon == Notice::Icon::Stop && !QFileInfo(reportFolder()).isDir()) {
        if (MessageBox::show(this, Report::elsewhereQuestion(outcome), MessageBox::Buttons::YesNo,
                             MessageBox::Answer::Yes)
            == MessageBox::Answer::Yes)
            saveReportAs();
        return;
    }
    MessageBox::show(this, outcome);
}

void Form1::saveReportAs()
{
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this,
        {QStringLiteral("Чертёж DXF (*.dxf)"), proposedReportPath(u".dxf"), QStringLiteral(".dxf")});
    if (!path)
        return;
    if (!m_canvas)
        m_canvas = std::make_unique<FormDXF>();
    *m_canvas = Report::sheetOf(reportSource());
    MessageBox::show(this,
                     Report::drawingNotice(m_canvas->SozdanieDXF(QDir::toNativeSeparators(*path))));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == menuBar() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QAction *action = menuBar()->actionAt(help->pos());
        if (action && !action->menu() && action->toolTip() != action->text())
            QToolTip::showText(help->globalPos(), action->toolTip(), menuBar(),
                               menuBar()->actionGeometry(action));
        else
            QToolTip::hideText();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Form1::event(QEvent *event)
{
    // The user changed the system's number format while the program runs.
    if (event->type() == QEvent::LocaleChange)
        m_project.setNumberFormat(userNumberFormat());
    // One window at a time: while the input window is up, it keeps the focus,
    // unless a question of this window's stands above it.
    if (event->type() == QEvent::WindowActivate && m_inputWindow && m_inputWindow->isVisible()
        && !QApplication::activeModalWidget()) {
        Windowing::bringToFront(*m_inputWindow);
    }
    return QMainWindow::event(event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever else is open, once
    // what the user would lose has been asked about.
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    m_inputWindow.reset(); // closes with it, without handing anything back
    m_smetaWindow.reset();
    m_fasadyWindow.reset();
    m_raskladkaWindow.reset();
    QCoreApplication::exit(0);
}
