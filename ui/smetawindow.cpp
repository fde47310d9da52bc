// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/smetawindow.h"

#include "io/pricefile.h"
#include "report/messages.h"
#include "ui/appicon.h"
#include "ui/fieldcolour.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/tablecell.h"
#include "ui/twips.h"
#include "ui/windowfont.h"
#include "ui/windowing.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

// The estimate's columns in twips, each framed cell overlapping its neighbour's frame.
constexpr int kWidths[] = {1185, 5400, 1005, 1110, 1500, 1800};
constexpr int kColumnCount = int(std::size(kWidths));
static_assert(kColumnCount == Estimate::ColumnCount);
constexpr int kOverlap = TableGeometry::Overlap;
constexpr int kHeaderHeight = TableGeometry::HeaderHeight;
constexpr int kRowTop = TableGeometry::RowTop;
constexpr int kRowPitch = TableGeometry::RowPitch;
constexpr int kRowHeight = TableGeometry::RowHeight;
// The summary lines a little apart from the positions, one pitch each.
constexpr int kSummaryTop = kRowTop + kRowPitch * SpecTable::RowCount + 90;
constexpr int kButtonGap = 180;
constexpr int kButtonWidth = 2100;
constexpr int kButtonHeight = 375;

constexpr int left(int column)
{
    int at = 0;
    for (int c = 0; c < column; ++c)
        at += kWidths[c] - kOverlap;
    return at;
}
constexpr int kClientWidth = left(kColumnCount - 1) + kWidths[kColumnCount - 1];

QLabel *makeCell(QWidget *parent, const QString &name, int column, int top, int height,
                 Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(Twips::rect(left(column), top, kWidths[column], height));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    return label;
}

SpecTable freshTable()
{
    SpecTable table;
    table.setUp();
    return table;
}

const QString kPriceFiles = QStringLiteral("Списки цен (*.csv)");

// The object names of a row's cells: SmetaMark_0, SmetaCost_0…
QString cellName(Estimate::Field field)
{
    switch (field) {
    case Estimate::Field::Mark: return QStringLiteral("Mark");
    case Estimate::Field::Name: return QStringLiteral("Name");
    case Estimate::Field::Unit: return QStringLiteral("Unit");
    case Estimate::Field::Quantity: return QStringLiteral("Quantity");
    case Estimate::Field::Price: return QStringLiteral("Price");
    case Estimate::Field::Cost: return QStringLiteral("Cost");
    }
    return QString();
}

} // namespace

SmetaWindow::SmetaWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_table(freshTable())
    , m_estimate(m_table, m_prices, false)
{
    setObjectName(QStringLiteral("SmetaWindow"));
    setWindowTitle(QStringLiteral("Смета"));
    setWindowIcon(applicationIcon());
    setFont(WindowFont::font());
    const QList<Estimate::SummaryLine> summary = m_estimate.summary();
    const int buttonTop = kSummaryTop + kRowPitch * int(summary.size() - 1) + kRowHeight + kButtonGap;
    setFixedSize(Twips::size(kClientWidth, buttonTop + kButtonHeight + 120));

    const auto &columns = Estimate::columns();
    for (int column = 0; column < kColumnCount; ++column) {
        QLabel *header = makeCell(this, QStringLiteral("SmetaHeader_%1").arg(column), column, 0,
                                  kHeaderHeight, Qt::AlignCenter);
        header->setWordWrap(true);
        header->setText(columns[std::size_t(column)].header);
    }
    const int priceColumn = Estimate::columnOf(Estimate::Field::Price);

    for (int row = 0; row < SpecTable::RowCount; ++row) {
        Row &cells = m_rows[std::size_t(row)];
        const int top = kRowTop + kRowPitch * row;
        for (int column = 0; column < kColumnCount; ++column) {
            const Estimate::Column &layout = columns[std::size_t(column)];
            if (column == priceColumn)
                continue; // a field to type in
            // The quantities stand centred, as the main window's table has them.
            const Qt::Alignment alignment = layout.kind == Estimate::Kind::Quantity
                                                ? Qt::AlignHCenter
                                                : layout.alignment;
            QLabel *cell = makeCell(this,
                                    QStringLiteral("Smeta%1_%2").arg(cellName(layout.field)).arg(row),
                                    column, top, kRowHeight, alignment | Qt::AlignVCenter);
            if (alignment != Qt::AlignHCenter)
                cell->setIndent(Twips::toPixels(60));
            cells.cells[std::size_t(column)] = cell;
        }

        auto *price = new QLineEdit(this);
        price->setObjectName(QStringLiteral("SmetaPrice_%1").arg(row));
        price->setGeometry(Twips::rect(left(priceColumn), top, kWidths[priceColumn], kRowHeight));
        price->setAlignment(columns[std::size_t(priceColumn)].alignment | Qt::AlignVCenter);
        price->setAccessibleName(QStringLiteral("Цена за единицу: %1").arg(m_table[row].Mark));
        connect(price, &QLineEdit::textChanged, this, [this, row] { priceEdited(row); });
        // Enter goes down the column, as in a spreadsheet; from the last row to the first.
        connect(price, &QLineEdit::returnPressed, this, [this, row] {
            QLineEdit *next = priceField((row + 1) % SpecTable::RowCount);
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        });
        cells.price = price;
    }

    const int markColumn = Estimate::columnOf(Estimate::Field::Mark);
    const int nameColumn = Estimate::columnOf(Estimate::Field::Name);
    const int costColumn = Estimate::columnOf(Estimate::Field::Cost);
    for (qsizetype i = 0; i < summary.size(); ++i) {
        const Estimate::SummaryLine &line = summary[i];
        const int top = kSummaryTop + kRowPitch * int(i);
        SummaryCells &cells = m_summary.emplace_back();
        cells.caption = makeCell(this, QStringLiteral("Smeta%1Caption").arg(line.name), markColumn,
                                 top, kRowHeight, Qt::AlignCenter);
        cells.caption->setText(line.caption);
        cells.note = makeCell(this, QStringLiteral("Smeta%1").arg(line.noteName), nameColumn, top,
                              kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
        cells.note->setIndent(Twips::toPixels(60));
        cells.note->setFrameStyle(QFrame::NoFrame);
        cells.note->setAutoFillBackground(false);
        cells.amount = makeCell(this, QStringLiteral("Smeta%1").arg(line.name), costColumn, top,
                                kRowHeight, Qt::AlignRight | Qt::AlignVCenter);
        cells.amount->setIndent(Twips::toPixels(60));
        for (QLabel *bold : {cells.caption, cells.amount}) {
            QFont font = bold->font();
            font.setBold(true);
            bold->setFont(font);
        }
    }

    const struct
    {
        const char *name;
        QString text;
        void (SmetaWindow::*handler)();
    } buttons[] = {
        {"OpenPrices", QStringLiteral("Открыть цены"), &SmetaWindow::openPrices},
        {"SavePrices", QStringLiteral("Сохранить цены"), &SmetaWindow::savePrices},
        {"CopySmeta", QStringLiteral("Копировать смету"), &SmetaWindow::copyEstimate},
    };
    int buttonLeft = 0;
    for (const auto &button : buttons) {
        auto *push = new QPushButton(button.text, this);
        push->setObjectName(QLatin1String(button.name));
        push->setGeometry(Twips::rect(buttonLeft, buttonTop, kButtonWidth, kButtonHeight));
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, button.handler);
        buttonLeft += kButtonWidth + 120;
    }
    findChild<QPushButton *>(QStringLiteral("CopySmeta"))
        ->setIcon(QIcon(QStringLiteral(":/icons/copy.png")));

    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    setTable(m_table, false);
}

void SmetaWindow::setTable(const SpecTable &table, bool calculated)
{
    m_table = table;
    m_calculated = calculated;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const Row &cells = m_rows[std::size_t(row)];
        for (const Estimate::Column &column : Estimate::columns()) {
            if (column.tableColumn)
                cells.cells[std::size_t(Estimate::columnOf(column.field))]->setText(
                    table[row].cell(*column.tableColumn));
        }
    }
    refresh();
}

void SmetaWindow::setPrices(const PriceList &prices)
{
    if (prices == m_prices)
        return; // what the fields say already, perhaps typed in another form
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        priceField(row)->setText(price ? Money::plainText(*price) : QString());
    }
}

void SmetaWindow::priceEdited(int row)
{
    QLineEdit *field = priceField(row);
    const std::optional<Kopecks> price = Money::parsePrice(field->text());
    colourField(field, price || field->text().isEmpty());
    m_prices.setPriceOfRow(row, price);
    refresh();
    emit pricesChanged(m_prices);
}

void SmetaWindow::refresh()
{
    m_estimate = Estimate(m_table, m_prices, m_calculated);
    const std::size_t cost = std::size_t(Estimate::columnOf(Estimate::Field::Cost));
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        m_rows[std::size_t(row)].cells[cost]->setText(
            m_estimate.lines()[std::size_t(row)].text(Estimate::Field::Cost, false));
    }
    const QList<Estimate::SummaryLine> summary = m_estimate.summary();
    for (qsizetype i = 0; i < summary.size() && i < qsizetype(m_summary.size()); ++i) {
        m_summary[std::size_t(i)].amount->setText(summary[i].shown);
        m_summary[std::size_t(i)].note->setText(summary[i].note);
    }
}

void SmetaWindow::bringToFront() { Windowing::bringToFront(*this); }

bool SmetaWindow::refuseRedField()
{
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        QLineEdit *field = priceField(row);
        if (field->text().isEmpty() || Money::parsePrice(field->text()))
            continue;
        // Saved, the price typed would be lost without a word.
        MessageBox::show(this, Notice{.text = QStringLiteral("Цена позиции «%1» — не цена: нужно %2. "
                                                             "Исправьте значение, выделенное красным.")
                                                  .arg(m_table[row].Mark, Money::priceRule()),
                                      .icon = Notice::Icon::Warning});
        field->setFocus();
        field->selectAll();
        return true;
    }
    return false;
}

void SmetaWindow::savePrices()
{
    if (refuseRedField())
        return;
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {kPriceFiles, QString(), QStringLiteral(".csv")});
    if (!path)
        return;
    const Result<Saved> saved = PriceFile::save(*path, m_prices);
    if (!saved) {
        MessageBox::show(
            this, Notice{.text = QStringLiteral("Не удалось сохранить файл цен «%1».\n%2")
                                     .arg(QDir::toNativeSeparators(*path), saved.failure().reason),
                         .icon = Notice::Icon::Stop});
    } else if (saved.value().unsynced) {
        MessageBox::show(this, Notice{.text = unsyncedWarning(QDir::toNativeSeparators(*path),
                                                              *saved.value().unsynced),
                                      .icon = Notice::Icon::Warning});
    }
    bringToFront();
}

void SmetaWindow::openPrices()
{
    const std::optional<QString> chosen = FileDialog::getOpenFileName(this, kPriceFiles,
                                                                      QStringLiteral(".csv"));
    if (!chosen)
        return;
    const QString path = PriceFile::withCsvExtension(*chosen);
    const Result<PriceFile::Contents> contents = PriceFile::open(path);
    if (!contents) {
        // Not a price list the program can take: every field keeps what it holds.
        MessageBox::show(
            this, Notice{.text = QStringLiteral("Не удалось открыть файл цен «%1».\n%2")
                                     .arg(QDir::toNativeSeparators(path), contents.failure().reason),
                         .icon = Notice::Icon::Stop});
        bringToFront();
        return;
    }
    const PriceList &prices = contents.value().prices;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        priceField(row)->setText(price ? Money::plainText(*price) : QString());
    }
    const QStringList &unknown = contents.value().unknownMarks;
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

void SmetaWindow::copyEstimate() { Windowing::copy(m_estimate.plainText(), m_estimate.html()); }
