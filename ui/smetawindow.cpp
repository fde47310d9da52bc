// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/smetawindow.h"

#include "io/pricefile.h"
#include "report/estimatetable.h"
#include "report/messages.h"
#include "ui/appicon.h"
#include "ui/estimateprint.h"
#include "ui/fieldcolour.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/usernumbers.h"
#include "ui/windowfont.h"
#include "ui/windowing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Gone at once for whoever looks the window's controls up by name; deleted
// when the event that removed it is over.
void discard(QWidget *widget)
{
    widget->setObjectName(QString());
    // Deletion is deferred, so without this the old widget would stay painted beside its
    // replacement until control returns to the event loop.
    widget->hide();
    // The «Удалить» button reaches this from its own clicked signal, through removeExtra() and
    // rebuildExtras(); a plain delete would destroy the sender while it is still emitting.
    widget->deleteLater();
}

const QString kPriceFiles = u"Списки цен (*.csv)"_s;
const QColor kWarning(176, 0, 0);

// The object names of a row's cells: SmetaMark_0, SmetaCost_0…
QString cellName(Estimate::Field field)
{
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // field is added. Two fields must not share a name: the row number alone would not tell their
    // cells apart.
    switch (field) {
    case Estimate::Field::Number: return u"Number"_s;
    case Estimate::Field::Mark: return u"Mark"_s;
    case Estimate::Field::Name: return u"Name"_s;
    case Estimate::Field::Unit: return u"Unit"_s;
    case Estimate::Field::Quantity: return u"Quantity"_s;
    case Estimate::Field::Order: return u"Order"_s;
    case Estimate::Field::OrderUnit: return u"OrderUnit"_s;
    case Estimate::Field::Pack: return u"Pack"_s;
    case Estimate::Field::Price: return u"Price"_s;
    case Estimate::Field::Cost: return u"Cost"_s;
    }
    return QString();
}

QLabel *makeCell(QWidget *parent, const QString &name, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Callers give the horizontal alignment only; the vertical centring is added here and in
    // makeField(), so labels and edits of one row line up.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    // Base is the background role of text entry widgets, so calculated cells and editable fields
    // look like one sheet.
    label->setBackgroundRole(QPalette::Base);
    label->setIndent(4);
    return label;
}

QLineEdit *makeField(QWidget *parent, const QString &name, Qt::Alignment alignment)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAlignment(alignment | Qt::AlignVCenter);
    return field;
}

void markField(QLineEdit *field, bool acceptable, const QString &rule)
{
    // The colour follows the verdict on every call, while the tooltip is replaced only when the
    // rule's wording differs, as it does after a change of number format.
    markRefused(field, acceptable);
    if (field->toolTip() != rule)
        field->setToolTip(rule);
}

// The format's decimal mark in words, as a sentence gives it.
QString decimalMarkWords(const NumberFormat &format)
{
    // The words are inflected to follow «после» in priceTooltip(): a comma gives «после запятой»,
    // a point «после точки». Any other mark is quoted as it is, since there is no word for it
    // here.
    const QString &mark = format.decimalPoint;
    if (mark == u",")
        return u"запятой"_s;
    if (mark == u".")
        return u"точки"_s;
    return u"«%1»"_s.arg(mark);
}

void setWarning(QLabel *label, bool warning, bool bold = true)
{
    // A warning is shown in the regular weight even where bold was asked for: bold with warning
    // gives false, bold without it gives true. Font and palette are compared first, because
    // refresh() calls this for each summary line on every keystroke and setting either makes the
    // label update.
    if (label->font().bold() != (bold && !warning)) {
        QFont font = label->font();
        font.setBold(bold && !warning);
        label->setFont(font);
    }
    // The normal colour is taken from the window, not from the label, whose own palette may still
    // hold the red of an earlier warning.
    const QColor colour = warning ? kWarning : label->window()->palette().color(QPalette::WindowText);
    if (label->palette().color(QPalette::WindowText) != colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

} // namespace

QString SmetaWindow::priceTooltip() const
{
    return u"Цена — число не меньше нуля, не более двух знаков после %1"_s.arg(
        decimalMarkWords(numberFormat()));
}

QString SmetaWindow::packTooltip() const
{
    return u"Кратность — %1: сколько единиц таблицы в единице закупки"_s.arg(
        Order::packRule(numberFormat()));
}

QString SmetaWindow::allowanceTooltip() const
{
    return u"Запас на подрезку — %1"_s.arg(Order::allowanceRule(numberFormat()));
}

// The project owns the document and this window edits copies of its order and prices, handing them
// back through writeOrder() and writePrices(). m_estimate is the estimate last drawn, which
// refresh() compares with a new one. Two flags break the loops: m_filling is up while code fills
// the fields, so their edit handlers return at once, and m_writing is up while the window writes
// to the project, so the answering signals do not rewrite the field being typed in.
SmetaWindow::SmetaWindow(Project &project, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_project(project)
    , m_estimate(project.estimate())
{
    setObjectName(u"SmetaWindow"_s);
    setWindowTitle(u"Смета"_s);
    setWindowIcon(applicationIcon());
    setFont(WindowFont::font());

    auto *layout = new QVBoxLayout(this);
    buildSettings(layout);
    QWidget *sheet = buildSheet(layout);
    for (int row = 0; row < SpecTable::RowCount; ++row)
        buildPositionRow(sheet, row);
    // Grid row 0 holds the headers and position r sits in row r + 1, so the first free row is
    // RowCount + 1: with 16 positions, row 17. The sections below the positions take their rows
    // from this counter.
    m_nextGridRow = SpecTable::RowCount + 1;
    buildButtons(layout);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    resize(1180, 760);
    // Both calls come last, since reread() fills widgets that all the build methods above must
    // have created.
    followProject();
    reread();
}

// The order's settings, above what they change.
void SmetaWindow::buildSettings(QVBoxLayout *layout)
{
    auto *settings = new QHBoxLayout;
    auto *allowanceLabel = new QLabel(u"Запас на подрезку, %:"_s, this);
    m_allowance = makeField(this, u"SmetaAllowance"_s, Qt::AlignRight);
    m_allowance->setText(u"0"_s);
    m_allowance->setMaximumWidth(80);
    allowanceLabel->setBuddy(m_allowance);
    auto *vatLabel = new QLabel(u"НДС:"_s, this);
    m_vatRate = new QComboBox(this);
    m_vatRate->setObjectName(u"SmetaVatRate"_s);
    for (const int rate : Vat::Rates)
        m_vatRate->addItem(Vat::rateText(rate), rate);
    // -1 stands for «no VAT» in the item data, as a combo box item cannot hold an empty optional
    // here. showOrder() looks the item up with value_or(-1), and settingsEdited() turns a negative
    // number back into no rate, so a real rate must never be negative.
    m_vatRate->addItem(Vat::rateText(std::nullopt), -1);
    vatLabel->setBuddy(m_vatRate);
    m_vatIncluded = new QCheckBox(u"Цены включают НДС"_s, this);
    m_vatIncluded->setObjectName(u"SmetaVatIncluded"_s);
    m_vatIncluded->setChecked(true);
    settings->addWidget(allowanceLabel);
    settings->addWidget(m_allowance);
    settings->addSpacing(24);
    settings->addWidget(vatLabel);
    settings->addWidget(m_vatRate);
    settings->addWidget(m_vatIncluded);
    settings->addSpacing(24);
    auto *panelsLabel = new QLabel(u"Панели в заказе:"_s, this);
    m_panelsBy = new QComboBox(this);
    m_panelsBy->setObjectName(u"SmetaPanelsBy"_s);
    m_panelsBy->addItem(u"по площади"_s, int(OrderSettings::PanelsBy::Area));
    m_panelsBy->addItem(u"по раскладке"_s, int(OrderSettings::PanelsBy::Layout));
    m_panelsBy->setToolTip(u"По раскладке — панели и планки стыковочные из плана раскроя; он уже "
                           "включает отходы, поэтому у них «с запасом» снимается"_s);
    panelsLabel->setBuddy(m_panelsBy);
    settings->addWidget(panelsLabel);
    settings->addWidget(m_panelsBy);
    // Connected after the items are in: adding the first item to an empty combo box moves its
    // index from -1 to 0 and emits this signal, which would run the handler in the middle of
    // construction.
    connect(m_panelsBy, &QComboBox::currentIndexChanged, this, &SmetaWindow::panelsByEdited);
    settings->addStretch();
    layout->addLayout(settings);
    m_unitsNote = new QLabel(this);
    m_unitsNote->setObjectName(u"SmetaUnitsNote"_s);
    m_unitsNote->setWordWrap(true);
    // Hidden until openPrices() has something to say about a list without unit columns; editing a
    // unit or rereading the project hides it again.
    m_unitsNote->hide();
    layout->addWidget(m_unitsNote);

    // These three share one handler that reads all the settings at once, so they are connected
    // only when each control exists and has its starting value.
    connect(m_allowance, &QLineEdit::textChanged, this, &SmetaWindow::settingsEdited);
    connect(m_vatRate, &QComboBox::currentIndexChanged, this, &SmetaWindow::settingsEdited);
    connect(m_vatIncluded, &QCheckBox::toggled, this, &SmetaWindow::settingsEdited);
}

// The estimate's columns, in a sheet that scrolls.
QWidget *SmetaWindow::buildSheet(QVBoxLayout *layout)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *sheet = new QWidget(scroll);
    auto *sheetLayout = new QVBoxLayout(sheet);
    m_grid = new QGridLayout;
    // With no spacing the framed cells touch and look like a table, and the rows left empty by
    // rebuilt sections add no gaps.
    m_grid->setSpacing(0);
    sheetLayout->addLayout(m_grid);
    sheetLayout->addStretch(1); // the rows keep their height in a tall window
    scroll->setWidget(sheet);
    layout->addWidget(scroll, 1);

    const auto &columns = Estimate::columns();
    for (int column = 0; column < Estimate::ColumnCount; ++column) {
        QLabel *header = makeCell(sheet, u"SmetaHeader_%1"_s.arg(column), Qt::AlignCenter);
        header->setWordWrap(true);
        header->setText(columns[std::size_t(column)].header);
        header->setMinimumHeight(36);
        m_grid->addWidget(header, 0, column);
    }
    // The name column alone has a stretch factor, so it takes the spare width of a wide window.
    m_grid->setColumnStretch(Estimate::columnOf(Estimate::Field::Name), 1);
    m_grid->setColumnMinimumWidth(Estimate::columnOf(Estimate::Field::Name), 320);
    m_grid->setColumnMinimumWidth(Estimate::columnOf(Estimate::Field::Price), 100);
    m_grid->setColumnMinimumWidth(Estimate::columnOf(Estimate::Field::Cost), 120);
    // The sheet is the parent of the cells. The rebuild methods get it back later as
    // m_grid->parentWidget(), so the grid has to stay in this widget's layout.
    return sheet;
}

// A position's cells and fields, and what each field's edit changes.
void SmetaWindow::buildPositionRow(QWidget *sheet, int row)
{
    const auto &columns = Estimate::columns();
    const int orderColumn = Estimate::columnOf(Estimate::Field::Order);
    // The three editable columns go to their own members and leave their slot in cells.cells
    // unfilled; each other column gets a label there. showTable() and refresh() write through
    // those slots without checking them, so a column with a table source, like Cost and Order, has
    // to be built as a label.
    Row &cells = m_rows[std::size_t(row)];
    const int at = row + 1;
    for (int column = 0; column < Estimate::ColumnCount; ++column) {
        const Estimate::Column &layoutColumn = columns[std::size_t(column)];
        const QString name = u"Smeta%1_%2"_s.arg(cellName(layoutColumn.field)).arg(row);
        const Qt::Alignment alignment = EstimateTable::alignment(layoutColumn.field);
        switch (layoutColumn.field) {
        case Estimate::Field::Price:
            cells.price = makeField(sheet, name, alignment);
            cells.price->setAccessibleName(
                u"Цена за единицу закупки: %1"_s.arg(m_project.table()[row].Mark));
            cells.price->setToolTip(priceTooltip());
            m_grid->addWidget(cells.price, at, column);
            // Inside the switch, continue goes on with the column loop, which skips the label made
            // below for the calculated columns.
            continue;
        case Estimate::Field::OrderUnit:
            cells.orderUnit = makeField(sheet, name, alignment);
            cells.orderUnit->setAccessibleName(
                u"Единица закупки: %1"_s.arg(m_project.table()[row].Mark));
            cells.orderUnit->setMaximumWidth(70);
            m_grid->addWidget(cells.orderUnit, at, column);
            continue;
        case Estimate::Field::Pack:
            cells.pack = makeField(sheet, name, alignment);
            cells.pack->setAccessibleName(u"Кратность: %1"_s.arg(m_project.table()[row].Mark));
            cells.pack->setToolTip(packTooltip());
            cells.pack->setMaximumWidth(70);
            m_grid->addWidget(cells.pack, at, column);
            continue;
        default: break;
        }
        QLabel *cell = makeCell(sheet, name, alignment);
        // The «К заказу» label is stored like the others although it sits in a box with its tick,
        // so refresh() can reach it by column number.
        cells.cells[std::size_t(column)] = cell;
        if (column != orderColumn) {
            m_grid->addWidget(cell, at, column);
            continue;
        }
        // «К заказу» with its «с запасом» tick.
        auto *box = new QWidget(sheet);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(2);
        cells.withAllowance = new QCheckBox(box);
        cells.withAllowance->setObjectName(u"SmetaWithAllowance_%1"_s.arg(row));
        cells.withAllowance->setChecked(true);
        cells.withAllowance->setToolTip(u"с запасом"_s);
        cells.withAllowance->setAccessibleName(u"С запасом: %1"_s.arg(m_project.table()[row].Mark));
        boxLayout->addWidget(cells.withAllowance);
        boxLayout->addWidget(cell, 1);
        m_grid->addWidget(box, at, column);
    }
    // The handlers are connected after the tick's starting value is set, so building a row writes
    // nothing to the project. They capture the row number by value, which holds because position
    // rows are never rebuilt or moved.
    connect(cells.price, &QLineEdit::textChanged, this, [this, row] { priceEdited(row); });
    connect(cells.orderUnit, &QLineEdit::textChanged, this, [this, row] { unitEdited(row); });
    connect(cells.pack, &QLineEdit::textChanged, this, [this, row] { unitEdited(row); });
    connect(cells.withAllowance, &QCheckBox::toggled, this, [this, row](bool on) {
        // showOrder() and panelsByEdited() set this tick themselves; without the guard each would
        // write the order back from inside its own update.
        if (m_filling)
            return;
        OrderSettings order = m_project.order();
        order.withAllowance[std::size_t(row)] = on;
        writeOrder(order);
    });
    // Enter goes down the column, as in a spreadsheet; from the last row to the first.
    connect(cells.price, &QLineEdit::returnPressed, this, [this, row] {
        // The remainder wraps the last row to the first: with 16 positions, row 15 gives 16 % 16 =
        // 0.
        QLineEdit *next = priceField((row + 1) % SpecTable::RowCount);
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    });
}

// What the bill leaves out, and the buttons under the sheet.
void SmetaWindow::buildButtons(QVBoxLayout *layout)
{
    m_uncounted = new QLabel(Estimate::uncountedNote(), this);
    m_uncounted->setObjectName(u"SmetaUncounted"_s);
    m_uncounted->setWordWrap(true);
    layout->addWidget(m_uncounted);
    m_houseNote = new QLabel(this);
    m_houseNote->setObjectName(u"SmetaHouseNote"_s);
    m_houseNote->setWordWrap(true);
    layout->addWidget(m_houseNote);

    auto *buttonRow = new QHBoxLayout;
    // Each entry ties an object name, a caption and a handler together; the name is also what the
    // icon lookup below relies on, so «CopySmeta» has to be the same in both places.
    const struct
    {
        const char *name;
        QString text;
        void (SmetaWindow::*handler)();
    } buttons[] = {
        {"AddExtra", u"Добавить работу или услугу"_s, &SmetaWindow::addExtra},
        {"OpenPrices", u"Открыть цены"_s, &SmetaWindow::openPrices},
        {"SavePrices", u"Сохранить цены"_s, &SmetaWindow::savePrices},
        {"CopySmeta", u"Копировать смету"_s, &SmetaWindow::copyEstimate},
        {"PrintSmeta", u"Печать сметы…"_s, &SmetaWindow::printEstimate},
    };
    for (const auto &button : buttons) {
        auto *push = new QPushButton(button.text, this);
        push->setObjectName(QLatin1String(button.name));
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, button.handler);
        buttonRow->addWidget(push);
    }
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    findChild<QPushButton *>(u"CopySmeta"_s)->setIcon(QIcon(u":/icons/copy.png"_s));
}

// Each signal redraws no more than it must: a replaced project resets every field, a table change
// leaves the price and order fields' text alone, and a price or order change from elsewhere
// updates only the fields that differ. Each path ends in refresh(), which recalculates the
// figures.
void SmetaWindow::followProject()
{
    connect(&m_project, &Project::replaced, this, &SmetaWindow::reread);
    connect(&m_project, &Project::tableChanged, this, [this] {
        showTable();
        refresh();
    });
    // What this window wrote comes back as it was typed; anything else is shown.
    connect(&m_project, &Project::pricesChanged, this, [this] {
        if (m_writing)
            return;
        showPrices(false);
        refresh();
    });
    connect(&m_project, &Project::orderChanged, this, [this] {
        if (m_writing)
            return;
        showOrder(false);
        refresh();
    });
    connect(&m_project, &Project::numberFormatChanged, this, &SmetaWindow::retype);
}

void SmetaWindow::showTable()
{
    m_shown = false; // every text again, in the locale of now
    const Estimate estimate = m_project.estimate();
    // The marks, with their order, decide whether the house rows still fit. If only quantities
    // changed the rows stay, and a price being typed keeps its focus; refresh() then updates their
    // figures.
    QStringList marks, shown;
    for (const Estimate::Line &line : estimate.houseLines())
        marks << line.mark;
    for (const HouseRow &row : m_houseRows)
        shown << row.mark;
    if (marks != shown)
        rebuildExtras();
    // Ordering by layout can be chosen only when there is a layout. If it is already chosen the
    // box stays enabled even without one, so the user can still go back to ordering by area.
    m_panelsBy->setEnabled(bool(m_project.layout())
                           || m_project.order().panelsBy == OrderSettings::PanelsBy::Layout);
    m_uncounted->setText(estimate.notCounted());
    m_houseNote->setText(estimate.housePositionsText());
    m_houseNote->setVisible(!m_houseNote->text().isEmpty());
    const SpecTable &table = m_project.table();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Row &cells = m_rows[std::size_t(row)];
        for (const Estimate::Column &column : Estimate::columns()) {
            if (column.tableColumn)
                cells.cells[std::size_t(Estimate::columnOf(column.field))]->setText(
                    table[row].cell(*column.tableColumn));
        }
        // The row number is no table column, so the loop above passes it by; it is counted from 1.
        cells.cells[std::size_t(Estimate::columnOf(Estimate::Field::Number))]->setText(
            QString::number(row + 1));
    }
}

void SmetaWindow::reread()
{
    // Everything is shown afresh, with true, so texts refused in the former document and their red
    // marks go as well. refresh() must be last: rebuilding leaves the summary and the works' costs
    // empty.
    showTable();
    showPrices(true);
    showOrder(true);
    m_unitsNote->hide(); // it spoke of a list opened for the document before
    refresh();
}

void SmetaWindow::retype(const NumberFormat &previous)
{
    // A refused text stays as typed, and refused, until it is edited again.
    const auto again = [&](QLineEdit *field, const QString &rule) {
        // The field's style sheet serves as the refused mark here: a non-empty one means red. Such
        // a text has no value that could be written in the new format, so only its tooltip
        // changes.
        const bool refused = !field->styleSheet().isEmpty();
        if (!refused)
            field->setText(retyped(field->text(), previous, numberFormat()));
        markField(field, !refused, rule);
    };
    // The same values are written in another form, so the edit handlers must not take this for
    // input. Without the flag each field would write the order or the prices back to the project.
    m_filling = true;
    for (const Row &cells : m_rows) {
        again(cells.price, priceTooltip());
        again(cells.pack, packTooltip());
    }
    for (const HouseRow &row : m_houseRows)
        again(row.price, priceTooltip());
    // Units of purchase and the works' names hold no number in the format, so they are not among
    // the fields rewritten here.
    again(m_allowance, allowanceTooltip());
    for (const ExtraRow &row : m_extraRows) {
        again(row.quantity, u"Количество — "_s + Order::quantityRule(numberFormat()));
        again(row.price, priceTooltip());
    }
    m_filling = false;
    showTable();
    refresh();
}

// With all false, a field is rewritten only if what it means differs from the project's price. A
// refused text means no price, so it stays, still red, where the project has none either. With all
// true such texts are replaced as well.
void SmetaWindow::showPrices(bool all)
{
    const PriceList &prices = m_project.prices();
    m_filling = true;
    for (const HouseRow &row : m_houseRows) {
        const std::optional<Kopecks> price = prices.price(row.mark);
        if (all || Money::parsePrice(row.price->text(), numberFormat()) != price) {
            row.price->setText(price ? Money::plainText(*price, numberFormat()) : QString());
            markField(row.price, true, priceTooltip());
        }
    }
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QLineEdit *field = priceField(row);
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        // A price typed in another form ("12,5" for 12,50) is left as typed.
        if (all || Money::parsePrice(field->text(), numberFormat()) != price) {
            field->setText(price ? Money::plainText(*price, numberFormat()) : QString());
            markField(field, true, priceTooltip());
        }
    }
    m_filling = false;
}

// The numbers are compared by value, as in showPrices(), but allowance and pack always have a
// value in the order. A refused text parses to nothing, which differs from any value, so here it
// is replaced even when all is false.
void SmetaWindow::showOrder(bool all)
{
    const OrderSettings &order = m_project.order();
    m_filling = true;
    if (all
        || Order::parseAllowance(m_allowance->text(), numberFormat())
               != std::optional<Decimal>(order.allowance)) {
        m_allowance->setText(order.allowance.text(numberFormat()));
        markField(m_allowance, true, allowanceTooltip());
    }
    m_vatRate->setCurrentIndex(m_vatRate->findData(order.vat.rate.value_or(-1)));
    m_vatIncluded->setChecked(order.vat.included);
    m_vatIncluded->setEnabled(order.vat.rate.has_value()); // nothing to include without VAT
    // Setting the index emits the change signal, and panelsByEdited() would then reset two of the
    // «с запасом» ticks; m_filling stops it.
    m_panelsBy->setCurrentIndex(m_panelsBy->findData(int(order.panelsBy)));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Row &cells = m_rows[std::size_t(row)];
        const PurchaseUnit &unit = order.units[std::size_t(row)];
        if (all || cells.orderUnit->text().trimmed() != unit.unit) {
            cells.orderUnit->setText(unit.unit);
            markField(cells.orderUnit, true, u"Единица, в которой позицию покупают"_s);
        }
        if (all
            || Order::parsePack(cells.pack->text(), numberFormat())
                   != std::optional<Decimal>(unit.pack)) {
            cells.pack->setText(unit.pack.text(numberFormat()));
            // Passes the field's own tooltip back, which clears the red and leaves the rule as it
            // stands.
            markField(cells.pack, true, cells.pack->toolTip());
        }
        cells.withAllowance->setChecked(order.withAllowance[std::size_t(row)]);
    }
    m_filling = false;
    // The works' rows are made anew only when their number differs or everything is reread;
    // otherwise they are updated in place below, so the field in use keeps its focus. The flag is
    // down before the call because rebuildExtras() raises and lowers it itself.
    if (all || m_extraRows.size() != std::size_t(order.extras.size())) {
        rebuildExtras();
        return;
    }
    m_filling = true;
    for (qsizetype i = 0; i < order.extras.size(); ++i) {
        const ExtraRow &row = m_extraRows[std::size_t(i)];
        const ExtraLine &line = order.extras[i];
        if (row.name->text() != line.name)
            row.name->setText(line.name);
        if (row.unit->text() != line.unit)
            row.unit->setText(line.unit);
        // Compared as optionals: an empty field and a work without a quantity are both «none», so
        // nothing is written.
        if (Order::parseQuantity(row.quantity->text(), numberFormat()) != line.quantity)
            row.quantity->setText(line.quantity ? line.quantity->text(numberFormat()) : QString());
        if (Money::parsePrice(row.price->text(), numberFormat()) != line.price)
            row.price->setText(line.price ? Money::plainText(*line.price, numberFormat()) : QString());
    }
    m_filling = false;
}

// Callers copy the project's order, change the copy and pass it here whole. The orderChanged
// handler returns while m_writing is up, so the figures have to be refreshed here, and a caller
// that changed more than its own field must update the other fields itself, as openPrices() does.
void SmetaWindow::writeOrder(const OrderSettings &order)
{
    m_writing = true;
    m_project.setOrder(order);
    m_writing = false;
    refresh();
}

// Works as writeOrder() does, for the prices. The flag is up only around the project's call and
// down before refresh().
void SmetaWindow::writePrices(const PriceList &prices)
{
    m_writing = true;
    m_project.setPrices(prices);
    m_writing = false;
    refresh();
}

void SmetaWindow::priceEdited(int row)
{
    if (m_filling)
        return;
    QLineEdit *field = priceField(row);
    const std::optional<Kopecks> price = Money::parsePrice(field->text(), numberFormat());
    // An empty field and a wrong text both give no price, but only the wrong one turns red. The
    // price is cleared in either case, so the estimate never goes on counting with a price the
    // field no longer shows.
    markField(field, price || field->text().isEmpty(), priceTooltip());
    PriceList prices = m_project.prices();
    prices.setPriceOfRow(row, price);
    writePrices(prices);
}

void SmetaWindow::unitEdited(int row)
{
    if (m_filling)
        return;
    const Row &cells = m_rows[std::size_t(row)];
    const std::optional<Decimal> pack = Order::parsePack(cells.pack->text(), numberFormat());
    markField(cells.pack, pack.has_value(), cells.pack->toolTip());
    // Trimmed, so a unit of spaces alone counts as empty and is refused; showOrder() trims as well
    // when it compares.
    const QString unit = cells.orderUnit->text().trimmed();
    markField(cells.orderUnit, !unit.isEmpty(), u"Единица, в которой позицию покупают"_s);
    // A refused field keeps what the order had, as a refused price gives no price.
    OrderSettings order = m_project.order();
    PurchaseUnit &purchase = order.units[std::size_t(row)];
    if (!unit.isEmpty())
        purchase.unit = unit;
    if (pack)
        purchase.pack = *pack;
    // The note says that prices were taken per unit of the table, which may stop being true once a
    // unit or pack is edited.
    m_unitsNote->hide();
    writeOrder(order);
}

void SmetaWindow::settingsEdited()
{
    // Needed most while showOrder() runs: it sets the allowance, the rate and the tick one after
    // another, and this handler reads all three, so it would store a mix of new and old settings.
    if (m_filling)
        return;
    const std::optional<Decimal> allowance = Order::parseAllowance(m_allowance->text(), numberFormat());
    markField(m_allowance, allowance.has_value(), allowanceTooltip());
    OrderSettings order = m_project.order();
    // A refused allowance leaves the order's former one in force, while the VAT settings below are
    // still taken.
    if (allowance)
        order.allowance = *allowance;
    const int rate = m_vatRate->currentData().toInt();
    order.vat.rate = rate < 0 ? std::nullopt : std::optional<int>(rate);
    order.vat.included = m_vatIncluded->isChecked();
    // Without VAT the tick is only disabled. Its state is kept in the order and applies again when
    // a rate is chosen.
    m_vatIncluded->setEnabled(order.vat.rate.has_value());
    writeOrder(order);
}

void SmetaWindow::extraEdited(int index)
{
    if (m_filling)
        return;
    const ExtraRow &row = m_extraRows[std::size_t(index)];
    OrderSettings order = m_project.order();
    // Row i on the sheet and line i of the order are the same work, so the two lists must have
    // equal length and order whenever the fields can be edited.
    ExtraLine &line = order.extras[index];
    // Stored exactly as typed, without trimming, because showOrder() compares these texts letter
    // for letter.
    line.name = row.name->text();
    line.unit = row.unit->text();
    line.quantity = Order::parseQuantity(row.quantity->text(), numberFormat());
    markField(row.quantity, line.quantity || row.quantity->text().isEmpty(),
              u"Количество — "_s + Order::quantityRule(numberFormat()));
    line.price = Money::parsePrice(row.price->text(), numberFormat());
    markField(row.price, line.price || row.price->text().isEmpty(), priceTooltip());
    writeOrder(order);
}

void SmetaWindow::addExtra()
{
    OrderSettings order = m_project.order();
    order.extras.append(ExtraLine{});
    // The row for the new work does not exist yet when this refreshes the figures; refresh() stops
    // at the shorter of the two lists. The orderChanged handler is silent during the write, so the
    // rows are then rebuilt here by hand.
    writeOrder(order);
    rebuildExtras();
    // Fills the new rows' costs and the summary, which the rebuild leaves blank.
    refresh();
    // The added work is the last in the order, and so the last row; there is at least one after
    // the append.
    m_extraRows.back().name->setFocus(Qt::TabFocusReason);
}

void SmetaWindow::removeExtra(int index)
{
    OrderSettings order = m_project.order();
    order.extras.removeAt(index);
    writeOrder(order);
    rebuildExtras();
    refresh();
}

void SmetaWindow::rebuildExtras()
{
    // The sections below the positions in their order: the house's, the works, the summary.
    rebuildHouse();
    for (const ExtraRow &row : m_extraRows) {
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 row.number, row.name, row.unit, row.quantity, row.price, row.cost, row.remove})
            discard(widget);
    }
    m_extraRows.clear();
    if (m_extrasHeading) {
        discard(m_extrasHeading);
        // Cleared because the heading is made again only if there are works; a pointer left here
        // would be discarded a second time on the next rebuild.
        m_extrasHeading = nullptr;
    }
    QWidget *sheet = m_grid->parentWidget();
    const auto column = [](Estimate::Field field) { return Estimate::columnOf(field); };
    const QList<ExtraLine> &extras = m_project.order().extras;
    if (!extras.isEmpty()) {
        m_extrasHeading = makeCell(sheet, u"SmetaExtrasHeading"_s, Qt::AlignLeft);
        m_extrasHeading->setText(Estimate::extrasCaption());
        QFont bold = m_extrasHeading->font();
        bold.setBold(true);
        m_extrasHeading->setFont(bold);
        m_grid->addWidget(m_extrasHeading, m_nextGridRow++, 0, 1, Estimate::ColumnCount);
        if (sheet->isVisible())
            m_extrasHeading->show();
    }
    m_filling = true;
    for (qsizetype i = 0; i < extras.size(); ++i) {
        const ExtraLine &line = extras[i];
        const int index = int(i);
        const int at = m_nextGridRow++;
        ExtraRow row;
        row.number = makeCell(sheet, u"SmetaExtraNumber_%1"_s.arg(i), Qt::AlignHCenter);
        // The works continue the positions' numbers: with 16 positions, the first work is 16 + 1 +
        // 0 = 17.
        row.number->setText(QString::number(SpecTable::RowCount + 1 + i));
        row.name = makeField(sheet, u"SmetaExtraName_%1"_s.arg(i), Qt::AlignLeft);
        row.name->setPlaceholderText(u"Монтаж, доставка…"_s);
        row.name->setText(line.name);
        row.unit = makeField(sheet, u"SmetaExtraUnit_%1"_s.arg(i), Qt::AlignHCenter);
        row.unit->setText(line.unit);
        row.quantity = makeField(sheet, u"SmetaExtraQuantity_%1"_s.arg(i), Qt::AlignRight);
        row.quantity->setText(line.quantity ? line.quantity->text(numberFormat()) : QString());
        row.price = makeField(sheet, u"SmetaExtraPrice_%1"_s.arg(i), Qt::AlignRight);
        row.price->setText(line.price ? Money::plainText(*line.price, numberFormat()) : QString());
        row.price->setToolTip(priceTooltip());
        row.cost = makeCell(sheet, u"SmetaExtraCost_%1"_s.arg(i), Qt::AlignRight);
        row.remove = new QPushButton(u"Удалить"_s, sheet);
        row.remove->setObjectName(u"SmetaExtraRemove_%1"_s.arg(i));
        row.remove->setAutoDefault(false);
        m_grid->addWidget(row.number, at, column(Estimate::Field::Number));
        // Spans two columns, from the mark over the name, since a work has no mark. This relies on
        // the name column following the mark column directly.
        m_grid->addWidget(row.name, at, column(Estimate::Field::Mark), 1, 2);
        m_grid->addWidget(row.unit, at, column(Estimate::Field::Unit));
        m_grid->addWidget(row.quantity, at, column(Estimate::Field::Quantity));
        m_grid->addWidget(row.price, at, column(Estimate::Field::Price));
        m_grid->addWidget(row.cost, at, column(Estimate::Field::Cost));
        // One column past the estimate's last, so the button stands outside the table.
        m_grid->addWidget(row.remove, at, Estimate::ColumnCount);
        // Connected after the texts are set, and by the row's index, which stays right only
        // because rows are rebuilt whenever a work is added or removed.
        for (QLineEdit *field : {row.name, row.unit, row.quantity, row.price})
            connect(field, &QLineEdit::textChanged, this, [this, index] { extraEdited(index); });
        connect(row.remove, &QPushButton::clicked, this, [this, index] { removeExtra(index); });
        // At once, not when the layout's queued show comes round.
        if (sheet->isVisible()) {
            for (QWidget *widget : std::initializer_list<QWidget *>{
                     row.number, row.name, row.unit, row.quantity, row.price, row.cost, row.remove})
                widget->show();
        }
        m_extraRows.push_back(row);
    }
    m_filling = false;
    // The summary goes below the rows just placed. It is laid out from the last drawn estimate,
    // which may be out of date here; the caller's refresh() lays it out again if its lines differ,
    // and writes the texts in any case.
    rebuildSummary(m_estimate.summary());
}

void SmetaWindow::rebuildHouse()
{
    for (const HouseRow &row : m_houseRows) {
        for (QLabel *cell : row.cells) {
            // The price column's slot holds no label, as its field is kept in row.price and
            // discarded separately.
            if (cell)
                discard(cell);
        }
        discard(row.price);
    }
    m_houseRows.clear();
    if (m_houseHeading) {
        discard(m_houseHeading);
        m_houseHeading = nullptr;
    }
    const QList<Estimate::Line> lines = m_project.estimate().houseLines();
    // With no house lines the section has neither heading nor rows, and takes no grid rows.
    if (lines.isEmpty())
        return;
    QWidget *sheet = m_grid->parentWidget();
    // Qt does not show a child added to a parent that is already visible until it is told to or a
    // layout gets round to it; while the window is still being built, the children appear along
    // with it.
    const bool visible = sheet->isVisible();
    m_houseHeading = makeCell(sheet, u"SmetaHouseHeading"_s, Qt::AlignLeft);
    m_houseHeading->setText(Estimate::houseCaption());
    QFont bold = m_houseHeading->font();
    bold.setBold(true);
    m_houseHeading->setFont(bold);
    m_grid->addWidget(m_houseHeading, m_nextGridRow++, 0, 1, Estimate::ColumnCount);
    if (visible)
        m_houseHeading->show(); // the layout shows the rest with the window
    const auto &columns = Estimate::columns();
    for (const Estimate::Line &line : lines) {
        const int at = m_nextGridRow++;
        HouseRow row;
        row.mark = line.mark;
        for (int column = 0; column < Estimate::ColumnCount; ++column) {
            const Estimate::Column &layoutColumn = columns[std::size_t(column)];
            const QString name = u"SmetaHouse%1_%2"_s.arg(cellName(layoutColumn.field), line.mark);
            const Qt::Alignment alignment = EstimateTable::alignment(layoutColumn.field);
            if (layoutColumn.field == Estimate::Field::Price) {
                QLineEdit *price = makeField(sheet, name, alignment);
                price->setAccessibleName(u"Цена за единицу закупки: %1"_s.arg(line.mark));
                price->setToolTip(priceTooltip());
                // Set before the signal is connected, so filling the field does not write a price
                // back; this method does not raise m_filling.
                price->setText(line.price ? Money::plainText(*line.price, numberFormat()) : QString());
                const QString mark = line.mark;
                // The handler is tied to the mark, not to a row number, because house prices are
                // stored by mark.
                connect(price, &QLineEdit::textChanged, this,
                        [this, mark, price] { housePriceEdited(mark, price); });
                m_grid->addWidget(price, at, column);
                if (visible)
                    price->show(); // the layout shows the rest with the window
                row.price = price;
                continue;
            }
            QLabel *cell = makeCell(sheet, name, alignment);
            // Quantities and costs are written straight away, unlike in the works' rows; refresh()
            // later updates only the quantity, order and cost cells.
            cell->setText(line.text(layoutColumn.field, false));
            m_grid->addWidget(cell, at, column);
            if (visible)
                cell->show(); // the layout shows the rest with the window
            row.cells[std::size_t(column)] = cell;
        }
        m_houseRows.push_back(row);
    }
}

void SmetaWindow::housePriceEdited(const QString &mark, QLineEdit *field)
{
    if (m_filling)
        return;
    // Follows the same rule as priceEdited(): an empty field clears the price quietly, a wrong
    // text clears it and turns red.
    const std::optional<Kopecks> price = Money::parsePrice(field->text(), numberFormat());
    markField(field, price || field->text().isEmpty(), priceTooltip());
    PriceList prices = m_project.prices();
    prices.setPrice(mark, price);
    writePrices(prices);
}

void SmetaWindow::panelsByEdited()
{
    if (m_filling)
        return;
    OrderSettings order = m_project.order();
    const auto chosen = OrderSettings::PanelsBy(m_panelsBy->currentData().toInt());
    // Choosing the current item again must not touch the ticks below, which the user may have set
    // by hand since.
    if (chosen == order.panelsBy)
        return;
    order.panelsBy = chosen;
    // The plan holds its own waste: no allowance on top of it, unless the user ticks it again.
    const bool byLayout = chosen == OrderSettings::PanelsBy::Layout;
    // The two rows ordered from the cutting plan. Choosing the layout unticks both, going back to
    // the area ticks both, whatever they were before; the other rows keep their ticks.
    for (const int row : {0, Catalogue::rowOf(u"ПСТС")}) {
        order.withAllowance[std::size_t(row)] = !byLayout;
        // Each tick's own handler would write the order at once, before the new way of ordering is
        // in it. With the flag up, the choice and both ticks go out in the single write below.
        m_filling = true;
        m_rows[std::size_t(row)].withAllowance->setChecked(!byLayout);
        m_filling = false;
    }
    writeOrder(order);
}

// The leading :: picks the free function; without it the name would mean this method, which takes
// no arguments. Printing works from the project, not from the estimate kept here.
void SmetaWindow::printEstimate() { ::printEstimate(this, m_project); }

// Makes only the empty labels, one line per entry and in the same order; the texts and colours
// come from refresh(), which has to follow.
void SmetaWindow::rebuildSummary(const QList<Estimate::SummaryLine> &summary)
{
    for (const SummaryCells &cells : m_summary) {
        discard(cells.caption);
        // A wide line is a note across all columns and has no amount, so this pointer may be null.
        if (cells.amount)
            discard(cells.amount);
    }
    m_summary.clear();
    QWidget *sheet = m_grid->parentWidget();
    const int cost = Estimate::columnOf(Estimate::Field::Cost);
    for (const Estimate::SummaryLine &line : summary) {
        const int at = m_nextGridRow++;
        SummaryCells &cells = m_summary.emplace_back();
        // Kept so that refresh() can tell whether the lines on the sheet are still the right ones
        // without comparing texts.
        cells.kind = line.kind;
        if (line.wide) {
            cells.caption = new QLabel(sheet);
            cells.caption->setObjectName(u"Smeta%1"_s.arg(line.name));
            cells.caption->setWordWrap(true);
            cells.caption->setContentsMargins(4, 6, 4, 0);
            m_grid->addWidget(cells.caption, at, 0, 1, Estimate::ColumnCount);
            if (sheet->isVisible())
                cells.caption->show();
            continue;
        }
        cells.caption = new QLabel(sheet);
        cells.caption->setObjectName(u"Smeta%1Caption"_s.arg(line.name));
        cells.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells.caption->setIndent(6);
        // Spans the columns from 0 up to the one before the cost, so the caption ends right next
        // to its amount.
        m_grid->addWidget(cells.caption, at, 0, 1, cost);
        if (sheet->isVisible())
            cells.caption->show();
        cells.amount = makeCell(sheet, u"Smeta%1"_s.arg(line.name), Qt::AlignRight);
        cells.amount->setMinimumHeight(24);
        m_grid->addWidget(cells.amount, at, cost);
        if (sheet->isVisible())
            cells.amount->show();
    }
}

void SmetaWindow::refresh()
{
    // Swaps in the new estimate and keeps the former one for the comparison below. The copy, the
    // handlers and the rebuilds all read m_estimate, so it is renewed before any cell is touched.
    const Estimate before = std::exchange(m_estimate, m_project.estimate());
    const auto column = [](Estimate::Field field) { return std::size_t(Estimate::columnOf(field)); };
    // Only the cells whose figures changed get new texts: a keystroke in one
    // price changes one cost, and formatting sixteen would cost it its speed.
    const bool all = !m_shown;
    m_shown = true;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Estimate::Line &line = m_estimate.lines()[std::size_t(row)];
        const Estimate::Line &was = before.lines()[std::size_t(row)];
        const Row &cells = m_rows[std::size_t(row)];
        // The price is compared too, because a line's cost text may have to change when its price
        // appears or goes even if the cost compares equal.
        if (all || line.cost != was.cost || line.price != was.price)
            cells.cells[column(Estimate::Field::Cost)]->setText(line.text(Estimate::Field::Cost, false));
        if (all || line.order != was.order)
            cells.cells[column(Estimate::Field::Order)]->setText(
                line.text(Estimate::Field::Order, false));
    }
    // Bounded by both lists, since the project may already have more or fewer house lines than
    // there are rows on the sheet. The rows are matched by showTable(), not here.
    for (std::size_t i = 0;
         i < m_houseRows.size() && i < std::size_t(m_estimate.houseLines().size()); ++i) {
        const Estimate::Line &line = m_estimate.houseLines()[qsizetype(i)];
        for (const Estimate::Field field :
             {Estimate::Field::Quantity, Estimate::Field::Order, Estimate::Field::Cost}) {
            if (QLabel *cell = m_houseRows[i].cells[column(field)])
                cell->setText(line.text(field, false));
        }
    }
    for (std::size_t i = 0; i < m_extraRows.size() && i < std::size_t(m_estimate.extras().size()); ++i)
        m_extraRows[i].cost->setText(
            m_estimate.extras()[qsizetype(i)].text(Estimate::Field::Cost, false));

    const QList<Estimate::SummaryLine> summary = m_estimate.summary();
    // The summary's labels are kept as long as the kinds of its lines are the same in the same
    // order, and only their texts change. A different set, say after VAT is switched off, needs
    // new rows.
    bool same = qsizetype(m_summary.size()) == summary.size();
    for (qsizetype i = 0; same && i < summary.size(); ++i)
        same = m_summary[std::size_t(i)].kind == summary[i].kind;
    if (!same)
        rebuildSummary(summary);
    // By now there is one set of cells for each line, either found equal above or just rebuilt, so
    // one index serves both lists.
    for (qsizetype i = 0; i < summary.size(); ++i) {
        const Estimate::SummaryLine &line = summary[i];
        const SummaryCells &cells = m_summary[std::size_t(i)];
        cells.caption->setText(line.caption);
        // Wide notes are never bold; the other captions are bold until their line is incomplete,
        // when they turn red and lose the weight.
        setWarning(cells.caption, line.incomplete, !line.wide);
        if (cells.amount) {
            cells.amount->setText(line.shown);
            setWarning(cells.amount, line.incomplete);
        }
    }
}

void SmetaWindow::bringToFront() { Windowing::bringToFront(*this); }

// Returns true if the caller must stop. The texts are parsed again instead of asking for the
// colour, and the search ends at the first bad row, so the user gets one message and lands in the
// field it names. Within a row the price is looked at first, then the pack, then the unit.
bool SmetaWindow::refuseRedField()
{
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QLineEdit *field = priceField(row);
        const Row &cells = m_rows[std::size_t(row)];
        QString what;
        QLineEdit *red = nullptr;
        // An empty price is allowed and simply means none; an empty unit of purchase is refused
        // further down.
        if (!field->text().isEmpty() && !Money::parsePrice(field->text(), numberFormat())) {
            red = field;
            what = u"Цена позиции «%1» — не цена: нужно %2."_s.arg(m_project.table()[row].Mark,
                                                                   Money::priceRule(numberFormat()));
        } else if (!Order::parsePack(cells.pack->text(), numberFormat())) {
            red = cells.pack;
            what = u"Кратность позиции «%1» — не кратность: нужно %2."_s.arg(
                m_project.table()[row].Mark, Order::packRule(numberFormat()));
        } else if (cells.orderUnit->text().trimmed().isEmpty()) {
            red = cells.orderUnit;
            what = u"У позиции «%1» не указана единица закупки."_s.arg(m_project.table()[row].Mark);
        }
        if (!red)
            continue;
        // Saved, the text typed would be lost without a word.
        MessageBox::show(this, Notice{.text = what + u" Исправьте значение, выделенное красным."_s,
                                      .icon = Notice::Icon::Warning});
        red->setFocus();
        red->selectAll();
        return true;
    }
    return false;
}

void SmetaWindow::savePrices()
{
    if (refuseRedField())
        return;
    // «Цены.csv» in the folder last used for price lists this run; the dialog's
    // own start folder the first time.
    const QString proposed = m_lastPriceFolder.isEmpty()
                                 ? u"Цены.csv"_s
                                 : QDir(m_lastPriceFolder).filePath(u"Цены.csv"_s);
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {kPriceFiles, QDir::toNativeSeparators(proposed), u".csv"_s});
    if (!path)
        return;
    // Remembered as soon as a path is chosen, even if the saving then fails, so the next attempt
    // starts in the same folder. openPrices() updates the same folder.
    m_lastPriceFolder = QFileInfo(*path).absolutePath();
    // The project's prices and units are written, not the fields' texts, which is why refused
    // fields are dealt with before this point.
    const Result<Saved> saved = PriceFile::save(*path, m_project.prices(), m_project.order().units,
                                                numberFormat());
    if (saved)
        MessageBox::tell(this, Report::priceListNotice(*path, saved));
    else
        MessageBox::show(this, Report::priceListNotice(*path, saved));
    bringToFront();
}

void SmetaWindow::openPrices()
{
    const std::optional<QString> chosen = FileDialog::getOpenFileName(this, kPriceFiles, u".csv"_s);
    if (!chosen)
        return;
    const QString path = PriceFile::withCsvExtension(*chosen);
    m_lastPriceFolder = QFileInfo(path).absolutePath();
    const Result<PriceFile::Contents> contents = PriceFile::open(path, numberFormat());
    // The failure is handled before anything is written, so the project stays as it was.
    if (!contents) {
        // Not a price list the program can take: every field keeps what it holds.
        MessageBox::show(this, Notice{.text = u"Не удалось открыть файл цен «%1».\n%2"_s.arg(
                                          QDir::toNativeSeparators(path),
                                          Report::asSentence(contents.failure().reason)),
                                      .icon = Notice::Icon::Stop});
        bringToFront();
        return;
    }
    // The list's prices and units in place of the fields'; the allowance,
    // the VAT and the works are the order's own and stay.
    const PriceList &prices = contents.value().prices;
    OrderSettings order = m_project.order();
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (const std::optional<PurchaseUnit> &unit = contents.value().units[std::size_t(row)])
            order.units[std::size_t(row)] = *unit;
        else if (prices.priceOfRow(row))
            order.units[std::size_t(row)] = OrderSettings::tableUnitOfRow(row);
    }
    // Both writes are this window's own, so the project's signals do not update the fields; the
    // three calls below do that.
    writeOrder(order);
    writePrices(prices);
    showOrder(false);
    // All fields are rewritten here: a refused text counts as no price, so with false it would
    // stay, in red, wherever the list gives no price either.
    showPrices(true);
    refresh();
    // Said only when the list has prices but no unit columns, because the rows priced by it have
    // just gone back to the table's units. It is set after showOrder(), once the units on the
    // sheet are final.
    if (!contents.value().hasUnits && !prices.isEmpty()) {
        m_unitsNote->setText(u"В файле «%1» нет столбцов «%2» и «%3»: его цены взяты за единицу "
                             u"измерения таблицы, по одной."_s.arg(QDir::toNativeSeparators(path),
                                                                   Order::unitHeader(),
                                                                   Order::packHeader()));
        m_unitsNote->show();
    } else {
        m_unitsNote->hide();
    }
    const QStringList &unknown = contents.value().unknownMarks;
    // Up to and including the limit, all the marks are named in the plain message below; one more
    // moves the full list into the details and leaves that many as examples.
    if (unknown.size() > PriceFile::NamedUnknownMarks) {
        // A supplier's whole list: the box names a few, its details hold them all.
        MessageBox::showWithDetails(
            this,
            Notice{
                .text = QStringLiteral("В файле «%1» не найдено в каталоге %2, например: %3; их "
                                       "строки пропущены.")
                            .arg(QDir::toNativeSeparators(path), Report::markCount(unknown.size()),
                                 unknown.mid(0, PriceFile::NamedUnknownMarks).join(QStringLiteral(", "))),
                .icon = Notice::Icon::Warning},
            unknown.join(u'\n'));
    } else if (!unknown.isEmpty()) {
        MessageBox::show(this, Notice{.text = QStringLiteral("В файле «%1» есть марки, которых нет в "
                                                             "спецификации; их строки пропущены:\n%2")
                                                  .arg(QDir::toNativeSeparators(path),
                                                       unknown.join(QStringLiteral(", "))),
                                      .icon = Notice::Icon::Warning});
    }
    bringToFront();
}

void SmetaWindow::copyEstimate()
{
    // Copies the estimate last drawn, so the clipboard matches the figures on the sheet, as plain
    // text and as HTML for programs that take a formatted table.
    Windowing::copy(EstimateTable::plainText(m_estimate), EstimateTable::html(m_estimate));
}
