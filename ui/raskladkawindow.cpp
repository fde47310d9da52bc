// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/raskladkawindow.h"

#include "spec/houselayout.h"
#include "spec/numbers.h"
#include "ui/fieldcolour.h"
#include "ui/windowfont.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Shows how panels are laid out on the facades and cut from stock: a drawing of the chosen facade,
// a cutting plan and the counts. relayout() does the work whenever the project signals a change:
// it refreshes the inputs, computes m_layout for all the facades, then calls showPlan() and
// repaints the drawing. The drawing stores no layout and asks the window for it at each paint.
// Facades are measured in metres, the layout in millimetres, so one is converted wherever the two
// meet.
QString metres(int millimetres, const NumberFormat &format)
{
    return NumberToText(millimetres / 1000.0, format);
}

// The facade chosen, drawn to fit: its outline, the openings placed on it,
// each course's pieces with their lengths, and the joint lines.
class FacadeDrawing : public QWidget
{
public:
    using Source = std::function<std::pair<const Facade *, const Layout::FacadeLayout *>()>;

    // The source is called at each paint, so no pointer into a replaced layout is kept. The
    // project is held by reference, for its number format, and must outlive the widget.
    FacadeDrawing(Source source, const Project &project, QWidget *parent)
        : QWidget(parent)
        , m_source(std::move(source))
        , m_project(project)
    {
        setObjectName(u"raskladkaDrawing"_s);
        setMinimumSize(480, 260);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Null pointers mean there is nothing to draw, and the widget stays a plain background.
        const auto [facade, layout] = m_source();
        if (!facade || !layout)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here on the wall is in millimetres, as the courses, cuts and joint lines are.
        const double width = facade->width * 1000;
        const double eaves = facade->height * 1000;
        const double top = eaves + (facade->shape == Facade::Shape::Gable ? facade->gable * 1000 : 0);
        const double margin = 12;
        // One scale serves both axes, the smaller of the two, so that proportions hold. In a
        // widget of 624 by 324 a wall 12 m wide and 5 m high gets min(600 / 12000, 300 / 5000) =
        // 0.05 and is drawn 600 by 250 pixels. The lower limit of 1 keeps the height's divisor
        // from being zero.
        const double scale = std::min((this->width() - 2 * margin) / width,
                                      (height() - 2 * margin) / std::max(top, 1.0));
        // Turns wall coordinates into widget ones. The wall's y grows upwards from its foot, the
        // widget's downwards, hence the subtraction from height(); at(0, 0) is the lower left
        // corner inside the margin.
        const auto at = [&](double x, double y) {
            return QPointF(margin + x * scale, height() - margin - y * scale);
        };

        // The pieces, course by course, each with its length where it fits.
        QFont small = font();
        // The limit of 6 also covers a font set in pixels, for which pointSizeF() gives -1.
        small.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.8));
        painter.setFont(small);
        const QFontMetricsF metrics(small);
        for (const Layout::Course &course : layout->courses) {
            for (const Layout::Cut &cut : course.pieces) {
                // The top edge of the course comes first: with y turned over, that is the
                // rectangle's top left corner, and its height stays positive.
                const QRectF piece(at(cut.x, course.bottom + course.height),
                                   at(cut.x + cut.length, course.bottom));
                // Set again for each piece, because drawing the length changes the pen. A width of
                // 0 is a line one pixel wide.
                painter.setPen(QPen(palette().color(QPalette::Mid), 0));
                painter.setBrush(QColor(230, 238, 246));
                painter.drawRect(piece);
                const QString text = metres(cut.length, m_project.numberFormat());
                // A length is written only where it leaves 4 pixels to spare across; in height it
                // may exceed the piece by less than 2. A piece too small for it is drawn without a
                // number.
                if (metrics.horizontalAdvance(text) + 4 < piece.width()
                    && metrics.height() < piece.height() + 2) {
                    painter.setPen(palette().color(QPalette::Text));
                    painter.drawText(piece, Qt::AlignCenter, text);
                }
            }
        }
        // The openings placed on the wall.
        painter.setPen(QPen(palette().color(QPalette::Text), 1));
        painter.setBrush(palette().color(QPalette::Window));
        for (const Opening &opening : facade->openings) {
            // x and y may be absent, so this test must come before they are dereferenced.
            if (!opening.placed())
                continue;
            // Drawn after the pieces, so the filled opening covers what runs behind it. An opening
            // 1.2 by 1.5 m at x = 1, y = 0.9 goes from at(1000, 2400) to at(2200, 900).
            painter.drawRect(QRectF(at(*opening.x * 1000, (*opening.y + opening.height) * 1000),
                                    at((*opening.x + opening.width) * 1000, *opening.y * 1000)));
        }
        // The outline over it all.
        QPainterPath outline;
        outline.moveTo(at(0, 0));
        outline.lineTo(at(width, 0));
        outline.lineTo(at(width, eaves));
        if (facade->shape == Facade::Shape::Gable)
            outline.lineTo(at(width / 2, top));
        outline.lineTo(at(0, eaves));
        outline.closeSubpath();
        // Without this the outline would be filled with the openings' brush and hide all that was
        // drawn before.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawPath(outline);
        // The joint lines, under their strips.
        painter.setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
        for (std::size_t i = 0; i < layout->lines.size(); ++i) {
            const int x = layout->lines[i];
            // How far the roof slope is above the eaves at x: nothing at the corners, the full
            // gable in the middle. For a wall 10000 wide with a gable of 2 m, x = 2500 gives 2000
            // * (1 - 0.5) = 1000, and x = 5000 gives 2000. The joint line so ends on the slope.
            const double rise = facade->shape == Facade::Shape::Gable && facade->gable > 0
                                    ? (facade->gable * 1000) * (1 - std::abs(2.0 * x / width - 1))
                                    : 0;
            painter.drawLine(at(x, 0), at(x, eaves + rise));
        }
    }

private:
    Source m_source;
    const Project &m_project;
};

} // namespace

// m_layout starts as a failure, so the drawing has nothing to show until relayout(), called once
// the widgets it fills exist. Qt::Window makes this a window of its own even with a parent.
RaskladkaWindow::RaskladkaWindow(Project &project, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_project(project)
    , m_layout(Failure{})
{
    setObjectName(u"RaskladkaWindow"_s);
    setWindowTitle(u"Раскладка"_s);
    setFont(WindowFont::font());

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    layout->addLayout(top);
    m_facade = new QComboBox(this);
    m_facade->setObjectName(u"raskladkaFacade"_s);
    top->addRow(u"Фасад:"_s, m_facade);
    m_shortest = new QLineEdit(this);
    m_shortest->setObjectName(u"raskladkaShortest"_s);
    m_shortest->setToolTip(u"Остаток короче этого в дело не идёт: из него не режут следующий кусок"_s);
    m_shortest->setMaximumWidth(100);
    top->addRow(u"Наименьший годный кусок, м:"_s, m_shortest);
    m_counts = new QLabel(this);
    m_counts->setObjectName(u"raskladkaCounts"_s);
    m_counts->setWordWrap(true);
    m_counts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_counts);
    m_reason = new QLabel(this);
    m_reason->setObjectName(u"raskladkaReason"_s);
    m_reason->setWordWrap(true);
    layout->addWidget(m_reason);

    auto *split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split, 1);
    m_drawing = new FacadeDrawing(
        [this]() -> std::pair<const Facade *, const Layout::FacadeLayout *> {
            // The index is -1 when the list is empty. It is checked against both the project and
            // the layout, as the project may already have changed when a paint comes before the
            // next relayout(). The pointers are good for the current paint alone.
            const int index = currentFacade();
            if (!m_layout || index < 0 || index >= m_project.facades().size()
                || std::size_t(index) >= m_layout.value().facades.size())
                return {nullptr, nullptr};
            return {&m_project.facades()[index], &m_layout.value().facades[std::size_t(index)]};
        },
        m_project, split);
    split->addWidget(m_drawing);
    m_plan = new QTableWidget(0, 3, split);
    m_plan->setObjectName(u"raskladkaPlan"_s);
    m_plan->setAccessibleName(u"Карта раскроя"_s);
    m_plan->setHorizontalHeaderLabels({u"Панель"_s, u"Куски, м"_s, u"Остаток, м"_s});
    m_plan->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_plan->verticalHeader()->setVisible(false);
    m_plan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    split->addWidget(m_plan);

    // Choosing a facade needs a repaint only: the layout already covers them all.
    connect(m_facade, &QComboBox::currentIndexChanged, m_drawing, qOverload<>(&QWidget::update));
    connect(m_shortest, &QLineEdit::textChanged, this, &RaskladkaWindow::shortestEdited);
    connect(&m_project, &Project::changed, this, &RaskladkaWindow::relayout);
    connect(&m_project, &Project::replaced, this, &RaskladkaWindow::relayout);
    connect(&m_project, &Project::numberFormatChanged, this, &RaskladkaWindow::relayout);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    relayout();
    resize(900, 720);
}

int RaskladkaWindow::currentFacade() const { return m_facade->currentIndex(); }

// Brings the whole window in line with the project. The signals of the two inputs are blocked
// while they are refilled, so that this does not count as the user's editing.
void RaskladkaWindow::relayout()
{
    const QList<Facade> &facades = m_project.facades();
    // The field as typed, unless the project holds another value.
    const std::optional<double> typed = TextToNumber(m_shortest->text(), numberFormat());
    // Numbers are compared, not texts: while "0.50" is typed and the project holds 0.5, the field
    // and its cursor are left alone. Text that is no number, or another number, is replaced by the
    // project's value.
    if (!typed || *typed != m_project.contents().shortestPiece) {
        const QSignalBlocker quiet(m_shortest);
        m_shortest->setText(NumberToText(m_project.contents().shortestPiece, numberFormat()));
        // Called by hand because the blocked signal does not reach shortestEdited(), and an
        // earlier refusal would stay marked.
        markRefused(m_shortest, true);
    }
    // The choice is kept by position. There is none on the first call, when -1 becomes 0.
    const int chosen = std::max(0, m_facade->currentIndex());
    {
        const QSignalBlocker quiet(m_facade);
        m_facade->clear();
        for (int i = 0; i < facades.size(); ++i)
            m_facade->addItem(facades[i].count > 1
                                  ? u"%1 × %2"_s.arg(Facades::label(facades[i], i)).arg(facades[i].count)
                                  : Facades::label(facades[i], i));
        // If the fifth facade was chosen and three are left, min(4, 2) picks the last. With no
        // facades this is -1, no choice.
        m_facade->setCurrentIndex(std::min(chosen, int(facades.size()) - 1));
    }
    // The cutting is worked out only for facades that exist and are not refused. In the other
    // cases the failure carries the sentence that showPlan() displays.
    if (facades.isEmpty())
        m_layout = Failure{QString(), u"В проекте нет фасадов: опишите их в окне «Фасады дома»."_s};
    else if (const std::optional<Facades::Refusal> refusal = Facades::refusal(facades, numberFormat()))
        m_layout = Failure{QString(), refusal->message + u'.'};
    else
        m_layout = PanelLayout::lay(facades, m_project.inputData().PanelLength, numberFormat(),
                                    m_project.contents().shortestPiece);
    showPlan();
    // Needed here, as the blocked combo box has not asked for a repaint.
    m_drawing->update();
}

void RaskladkaWindow::showPlan()
{
    // Drops the old rows first, so that a failure leaves the plan empty.
    m_plan->setRowCount(0);
    if (!m_layout) {
        m_counts->clear();
        // A copy, so the capital letter is for display only; the empty text is ruled out before
        // its first character is touched.
        QString reason = m_layout.failure().reason;
        if (!reason.isEmpty())
            reason[0] = reason[0].toUpper();
        m_reason->setText(reason);
        return;
    }
    const Layout::HouseLayout &house = m_layout.value();
    const Layout::Plan &plan = house.plan;
    QString counts = u"По раскладке: %1 панелей по %2 м (не меньше %3; свежими на каждый ряд %4)"_s
                         .arg(plan.count())
                         .arg(NumberToText(m_project.inputData().PanelLength, numberFormat()))
                         .arg(plan.bound)
                         .arg(plan.freshPanels);
    // The figure by area is shown only when the calculation was made for the facades as they
    // stand; after an edit it would speak of another house.
    if (m_project.calculated() && m_project.calculatedFacades() == m_project.facades())
        counts += u"; по площади %1"_s.arg(m_project.table()[0].Quantity);
    // Rounded to two places and to one: 3.14159 becomes 314 / 100 = 3.14, and 7.46 % becomes 75 /
    // 10 = 7.5.
    counts += u". Отходы раскроя %1 м² (%2 %)."_s.arg(
        NumberToText(std::round(plan.wasteArea * 100) / 100, numberFormat()),
        NumberToText(std::round(plan.wastePercent * 10) / 10, numberFormat()));
    m_counts->setText(counts);
    QStringList upper;
    // The layout's facades run in the order of the project's, so one index serves both.
    for (std::size_t f = 0; f < house.facades.size(); ++f) {
        if (house.facades[f].upperBound)
            upper << Facades::label(m_project.facades()[qsizetype(f)], int(f));
    }
    // The same label shows failures, so it is emptied when there is nothing to warn of.
    m_reason->setText(upper.isEmpty() ? QString()
                                      : u"Проёмы не размещены (%1): ряды идут сквозь них, панелей — "
                                        "не больше, чем здесь."_s.arg(upper.join(u", "_s)));
    // The rows must exist before setItem() can fill them. The table then owns the items.
    m_plan->setRowCount(plan.count());
    for (int i = 0; i < plan.count(); ++i) {
        const Layout::StockPanel &panel = plan.panels[std::size_t(i)];
        QStringList pieces;
        for (const Layout::PlacedPiece &piece : panel.pieces)
            pieces << metres(piece.length, numberFormat());
        m_plan->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_plan->setItem(i, 1, new QTableWidgetItem(pieces.join(u" + "_s)));
        m_plan->setItem(i, 2, new QTableWidgetItem(metres(panel.offcut, numberFormat())));
    }
}

// Runs at each change of the text. Text that is no number, or a number PanelLayout finds fault
// with, is marked and goes no further, so the project keeps its last good value while the user is
// still typing.
void RaskladkaWindow::shortestEdited()
{
    const std::optional<double> value = TextToNumber(m_shortest->text(), numberFormat());
    const bool taken = value && !PanelLayout::shortestPieceFault(*value);
    markRefused(m_shortest, taken);
    m_shortest->setToolTip(taken || !value ? m_shortest->toolTip()
                                           : *PanelLayout::shortestPieceFault(*value));
    if (taken)
        m_project.setShortestPiece(*value);
}

void RaskladkaWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before the event is accepted, so directly connected slots run while the window is
    // still there.
    emit closed();
    event->accept();
}
