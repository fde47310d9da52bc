#include "ui/form1.h"

#include "drawing/reportexport.h"
#include "spec/calculation.h"
#include "spec/numbers.h"
#include "ui/copybutton.h"
#include "ui/form2.h"
#include "ui/messagebox.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>

namespace {

struct ColumnGeometry
{
    SpecColumn column;
    const char *cellArray; // the control array's name, for objectName
    int headerIndex;       // element of the header array Label1
    int left;
    int width;
    int copyLeft;          // the copy button above the header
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

QLabel *makeCell(QWidget *parent, const QString &name, const QRect &geometry,
                 Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    return label;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Спецификация \"Облинор\""));
    setWindowIcon(QIcon(QStringLiteral(":/icons/oblinor.png")));
    setFont(Twips::windowFont());

    auto *client = new QWidget(this);
    client->setFixedSize(Twips::size(kClientWidth, kTableBottom + kBottomMargin));
    setCentralWidget(client);

    buildTable(client);
    buildMenus();

    m_table.setUp();
    m_input = InputData{};
    refreshTable();

    // A fixed frame: the user cannot resize or maximise the window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1()
{
    delete m_form2;
}

void Form1::buildTable(QWidget *client)
{
    for (const ColumnGeometry &column : kColumns) {
        QLabel *header = makeCell(client, QStringLiteral("Label1_%1").arg(column.headerIndex),
                                  Twips::rect(column.left, 0, column.width, kHeaderHeight),
                                  Qt::AlignHCenter | Qt::AlignTop); // the lower half holds the copy button
        header->setText(Catalogue::columnHeader(column.column));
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

void Form1::copyColumn(SpecColumn column)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData; // plain text, the only format placed
    data->setText(m_table.columnText(column));
    clipboard->setMimeData(data);
}

void Form1::buildMenus()
{
    QMenuBar *bar = menuBar();

    auto *ishodnie = new QAction(QStringLiteral("Ввести исходные данные"), this);
    ishodnie->setObjectName(QStringLiteral("Ishodnie"));
    connect(ishodnie, &QAction::triggered, this, &Form1::openInputWindow);
    bar->addAction(ishodnie);

    m_raschet = new QAction(QStringLiteral("Выполнить расчёт"), this);
    m_raschet->setObjectName(QStringLiteral("Raschet"));
    m_raschet->setEnabled(false); // until the first apply of the input window
    connect(m_raschet, &QAction::triggered, this, &Form1::runCalculation);
    bar->addAction(m_raschet);

    QMenu *ottth = bar->addMenu(QStringLiteral("Отчёт"));
    ottth->setObjectName(QStringLiteral("Ottth"));
    QAction *dfxOtch = ottth->addAction(QStringLiteral("Вывести в графическом варианте (DXF формат)"));
    dfxOtch->setObjectName(QStringLiteral("DFXOtch"));
    connect(dfxOtch, &QAction::triggered, this, &Form1::exportReport);
}

QLabel *Form1::cell(int row, SpecColumn column) const
{
    return m_cells[row][int(column)];
}

void Form1::refreshTable()
{
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        for (int column = 0; column < SpecColumnCount; ++column)
            m_cells[row][column]->setText(m_table[row].cell(SpecColumn(column)));
    }
}

void Form1::applyInput(const InputData &input)
{
    m_input = input;
    m_raschet->setEnabled(true); // and never disabled again
}

void Form1::bringBack()
{
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

void Form1::openInputWindow()
{
    if (!m_form2)
        m_form2 = new Form2(this);
    m_form2->fill(m_input);
    m_form2->bringToFront();
}

void Form1::runCalculation()
{
    const bool completed = CalculateQuantities(m_input, m_table);
    refreshTable();
    if (!completed)
        MessageBox::show(this, Notice{QStringLiteral("Ошибка в исходных данных!")});
}

void Form1::exportReport()
{
    if (!m_canvas)
        m_canvas = std::make_unique<FormDXF>(); // kept with its last drawing until the next
    exportSpecificationReport(*m_canvas, m_table, MessageBox::sink(this));
}

bool Form1::event(QEvent *event)
{
    // The user changed the system's number format while the program runs.
    if (event->type() == QEvent::LocaleChange)
        refreshNumberLocale();
    // One window at a time: while the input window is up, it keeps the focus.
    if (event->type() == QEvent::WindowActivate && m_form2 && m_form2->isVisible()) {
        m_form2->raise();
        m_form2->activateWindow();
    }
    return QMainWindow::event(event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever else is open.
    event->accept();
    delete m_form2;
    QCoreApplication::exit(0);
}
