// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fasadywindow.h"

#include "spec/house.h"
#include "spec/numbers.h"
#include "ui/fieldcolour.h"
#include "ui/messagebox.h"
#include "ui/usernumbers.h"
#include "ui/windowfont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// Edits the facades of a house as typed texts and hands them to the project only when they are
// applied. The texts, their parsed form, their warnings and their calculation failures are
// parallel lists indexed by facade, and m_current says which facade the fields show. A keystroke
// goes into the texts, edited() parses that one facade again, showState() colours the fields and
// fills the derived values, and a timer brings the house's sums later. While m_loading is set the
// fields are being filled by code, and their handlers return without storing anything.
const QColor kMessageColour(200, 0, 0);
const QColor kWarningColour(150, 80, 0);
const QColor kRefusedEntry(255, 200, 200);

// The values are the table's column numbers, so their order must match the header labels in
// buildOpenings(). The last one is no column but their count, 7, used to size the table and to
// bound the loops over cells.
enum OpeningColumn {
    KindColumn,
    WidthColumn,
    HeightColumn,
    CountColumn,
    AtBaseColumn,
    XColumn,
    YColumn,
    OpeningColumns
};

// The openings the window shows without scrolling.
constexpr int kOpeningsShown = 8;

// What the sums over the whole house wait for after a keystroke: they run
// the house's calculation, which a keystroke cannot afford for a big house.
constexpr int kSummaryDelayMs = 150;

QLineEdit *newField(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Changes one role in a copy of the label's own palette, so the other colours stay as they were.
// It returns the same label, which lets a caller create, colour and store it in one expression.
QLabel *coloured(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

// «Добавить …» and «Удалить …» side by side under a list, named for the tests.
std::pair<QPushButton *, QPushButton *> addRemoveButtons(QWidget *parent, QBoxLayout *under,
                                                         const QString &what, const QString &name)
{
    auto *row = new QHBoxLayout;
    under->addLayout(row);
    auto *add = new QPushButton(u"Добавить "_s + what, parent);
    add->setObjectName(u"add"_s + name);
    auto *remove = new QPushButton(u"Удалить "_s + what, parent);
    remove->setObjectName(u"remove"_s + name);
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    return {add, remove};
}

// An opening's column as a screen reader and a message name it.
QString columnName(int column)
{
    switch (column) {
    case KindColumn: return u"вид"_s;
    case WidthColumn: return u"ширина, м"_s;
    case HeightColumn: return u"высота, м"_s;
    case CountColumn: return u"количество"_s;
    case AtBaseColumn: return u"у цоколя"_s;
    case XColumn: return u"X от левого края, м"_s;
    case YColumn: return u"Y от цоколя, м"_s;
    }
    // Reached only for a number that is no column, such as OpeningColumns itself.
    return QString();
}

} // namespace

// The order matters: the build functions create the widgets that connectFields() connects, and the
// timer must exist before reread(), which ends in showState() and starts it. reread() comes last
// and fills everything from the project.
FasadyWindow::FasadyWindow(Project &project, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_project(project)
{
    setObjectName(u"FasadyWindow"_s);
    setWindowTitle(u"Фасады"_s);
    setFont(WindowFont::font());

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    outer->addLayout(right, 3);
    buildHouse(left);
    buildFacade(right);
    buildOpenings(right);
    buildSummary(right);
    connectFields();

    // Single-shot and started again by each showState(), so a run of keystrokes keeps postponing
    // it: the sums are worked out once, 150 ms after the last change.
    m_summaryTimer = new QTimer(this);
    m_summaryTimer->setSingleShot(true);
    m_summaryTimer->setInterval(kSummaryDelayMs);
    connect(m_summaryTimer, &QTimer::timeout, this, &FasadyWindow::showHouseSummary);

    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // A replaced project throws away what was typed here and reads the facades anew. A changed
    // number format must not do that, so it goes to retype(), which keeps the typed texts and only
    // rewrites their numbers.
    connect(&m_project, &Project::replaced, this, &FasadyWindow::reread);
    connect(&m_project, &Project::tableChanged, this, &FasadyWindow::showProjectFailure);
    connect(&m_project, &Project::numberFormatChanged, this, &FasadyWindow::retype);
    reread();
    // Wide enough for the openings' seven columns to show their headers whole.
    resize(sizeHint().expandedTo(QSize(980, 0)));
}

// The list of walls, and what the whole house has: its corners, its
// thickness and panel length, its totals and its own positions.
void FasadyWindow::buildHouse(QVBoxLayout *left)
{
    left->addWidget(new QLabel(u"Фасады дома:"_s, this));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"facadeList"_s);
    left->addWidget(m_list, 1);
    const auto [add, remove] = addRemoveButtons(this, left, u"фасад"_s, u"Facade"_s);
    connect(add, &QPushButton::clicked, this, &FasadyWindow::addFacade);
    connect(remove, &QPushButton::clicked, this, &FasadyWindow::removeFacade);
    // Row -1 comes when the list has no current entry, as after clear(). A row equal to m_current
    // comes from selectFacade() itself, which sets m_current before it moves the list; without
    // this test the two would call each other once more and load the editor twice.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_current)
            selectFacade(row);
    });

    m_houseCorners = new QLabel(this);
    m_houseCorners->setObjectName(u"houseCorners"_s);
    m_houseCorners->setToolTip(u"Каждый угол дома считается один раз: на одном из двух его фасадов "
                               "или по половине на каждом"_s);
    left->addWidget(m_houseCorners);
    auto *house = new QFormLayout;
    left->addLayout(house);
    m_thickness = newField(this, u"houseThickness"_s);
    // Input 1 is the thickness and input 5 the panel length; houseValueRefusal() passes the same
    // two numbers to parseHouseValue(), so they must change together.
    m_thickness->setAccessibleName(Catalogue::inputCaption(1));
    m_panel = newField(this, u"housePanelLength"_s);
    m_panel->setAccessibleName(Catalogue::inputCaption(5));
    house->addRow(u"Толщина утеплителя, м:"_s, m_thickness);
    house->addRow(u"Длина панелей, м:"_s, m_panel);
    m_totals = new QLabel(this);
    m_totals->setObjectName(u"houseTotals"_s);
    m_totals->setWordWrap(true);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(m_totals);
    m_positions = new QLabel(this);
    m_positions->setObjectName(u"housePositions"_s);
    m_positions->setWordWrap(true);
    left->addWidget(m_positions);
}

// The facade chosen in the list.
void FasadyWindow::buildFacade(QVBoxLayout *right)
{
    auto *wall = new QGroupBox(u"Фасад"_s, this);
    right->addWidget(wall);
    auto *form = new QFormLayout(wall);
    m_name = newField(wall, u"facadeName"_s);
    m_count = newField(wall, u"facadeCount"_s);
    m_shape = new QComboBox(wall);
    m_shape->setObjectName(u"facadeShape"_s);
    // The order is a rule: index 0 is the rectangle and 1 the gable, both where loadEditor() sets
    // the index and where connectFields() reads it back.
    m_shape->addItem(Facades::shapeName(Facade::Shape::Rectangle));
    m_shape->addItem(Facades::shapeName(Facade::Shape::Gable));
    m_width = newField(wall, u"facadeWidth"_s);
    m_height = newField(wall, u"facadeHeight"_s);
    m_gable = newField(wall, u"facadeGable"_s);
    m_corners = newField(wall, u"facadeCorners"_s);
    m_corners->setToolTip(u"Внешние углы здания на этом фасаде; дробное число — часть угла, "
                          "поделённого с соседним фасадом"_s);
    m_insideCorners = newField(wall, u"facadeInsideCorners"_s);
    m_insideCorners->setToolTip(u"Внутренние углы здания на этом фасаде; дробное число — часть "
                                "угла, поделённого с соседним фасадом"_s);
    form->addRow(u"Название:"_s, m_name);
    form->addRow(u"Количество:"_s, m_count);
    form->addRow(u"Форма:"_s, m_shape);
    form->addRow(u"Ширина, м:"_s, m_width);
    form->addRow(u"Высота до карниза, м:"_s, m_height);
    form->addRow(u"Высота фронтона, м:"_s, m_gable);
    form->addRow(u"Внешних углов:"_s, m_corners);
    form->addRow(u"Внутренних углов:"_s, m_insideCorners);
}

// The facade's openings: one row each, its cells' texts read by a screen
// reader as the table's own, and tall enough for eight without scrolling.
void FasadyWindow::buildOpenings(QVBoxLayout *right)
{
    auto *openings = new QGroupBox(u"Проёмы"_s, this);
    right->addWidget(openings, 1);
    auto *openingsLayout = new QVBoxLayout(openings);
    m_openings = new QTableWidget(0, OpeningColumns, openings);
    m_openings->setObjectName(u"openings"_s);
    m_openings->setAccessibleName(u"Проёмы фасада"_s);
    m_openings->setHorizontalHeaderLabels({u"Вид"_s, u"Ширина, м"_s, u"Высота, м"_s,
                                           u"Количество"_s, u"У цоколя"_s, u"X, м"_s, u"Y, м"_s});
    m_openings->horizontalHeaderItem(XColumn)->setToolTip(
        u"От левого края фасада до левого края проёма; пусто — проём не размещён"_s);
    m_openings->horizontalHeaderItem(YColumn)->setToolTip(
        u"От цоколя до низа проёма; пусто — проём не размещён"_s);
    m_openings->horizontalHeaderItem(AtBaseColumn)
        ->setToolTip(u"Дверь стоит на цоколе и прерывает его; балконная дверь — нет"_s);
    m_openings->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_openings->verticalHeader()->setVisible(false);
    m_openings->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_openings->setSelectionMode(QAbstractItemView::SingleSelection);
    m_openings->setEditTriggers(QAbstractItemView::NoEditTriggers); // the cells' own fields edit
    // Eight rows of the default height, then the header and the frame's top and bottom edges. With
    // rows of 30 px, for instance, the rows alone take 240 px.
    const int rows = kOpeningsShown * m_openings->verticalHeader()->defaultSectionSize();
    m_openings->setMinimumHeight(rows + m_openings->horizontalHeader()->sizeHint().height()
                                 + 2 * m_openings->frameWidth());
    openingsLayout->addWidget(m_openings);
    const auto [add, remove] = addRemoveButtons(openings, openingsLayout, u"проём"_s, u"Opening"_s);
    auto *split = new QPushButton(u"Разделить по одному"_s, openings);
    split->setObjectName(u"splitOpening"_s);
    split->setToolTip(u"Проём выбранной строки с количеством больше одного — отдельными строками по "
                      "одному, чтобы разместить каждый"_s);
    // addRemoveButtons() has just put its row of buttons last in this layout, so the last item is
    // that row; a widget added in between would break the cast. Position 2 is after «Добавить» (0)
    // and «Удалить» (1) and before the stretch.
    static_cast<QBoxLayout *>(openingsLayout->itemAt(openingsLayout->count() - 1)->layout())
        ->insertWidget(2, split);
    connect(add, &QPushButton::clicked, this, &FasadyWindow::addOpening);
    connect(remove, &QPushButton::clicked, this, &FasadyWindow::removeOpening);
    connect(split, &QPushButton::clicked, this, &FasadyWindow::splitOpening);
}

// What the facade gives the calculation, what the bill leaves out, what is
// wrong or unlikely, and «Применить».
void FasadyWindow::buildSummary(QVBoxLayout *right)
{
    auto *derived = new QGroupBox(u"Исходные данные расчёта по этому фасаду"_s, this);
    right->addWidget(derived);
    auto *derivedForm = new QFormLayout(derived);
    // One read-only field for each input of the calculation, kept in m_derived under the input's
    // own number: showState() fills them by the same index from the texts and explanations that
    // derive() returns.
    for (int i = 0; i < InputData::FieldCount; ++i) {
        auto *field = newField(derived, u"derived_%1"_s.arg(i));
        field->setReadOnly(true);
        m_derived[i] = field;
        derivedForm->addRow(Catalogue::inputCaption(i), field);
    }
    auto *uncounted = new QLabel(Facades::uncountedNote(), this);
    uncounted->setObjectName(u"uncounted"_s);
    uncounted->setWordWrap(true);
    right->addWidget(uncounted);

    m_message = coloured(new QLabel(this), kMessageColour);
    m_message->setObjectName(u"message"_s);
    right->addWidget(m_message);
    m_warnings = coloured(new QLabel(this), kWarningColour);
    m_warnings->setObjectName(u"warnings"_s);
    right->addWidget(m_warnings);

    auto *applyButton = new QPushButton(u"Применить"_s, this);
    applyButton->setObjectName(u"apply"_s);
    applyButton->setToolTip(u"Применить (Enter)"_s);
    applyButton->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(applyButton);
    right->addLayout(bottom);
    connect(applyButton, &QPushButton::clicked, this, &FasadyWindow::apply);
}

// Every keystroke into the facade's texts, read again at once.
void FasadyWindow::connectFields()
{
    // Pairs each field with the member of Texts it edits, so that one handler serves all seven. A
    // new text field of a facade needs a line here, one in loadEditor() and, if it holds a number,
    // one in retype().
    const struct
    {
        QLineEdit *edit;
        QString Texts::*text;
    } fields[] = {
        {m_name, &Texts::name},
        {m_count, &Texts::count},
        {m_width, &Texts::width},
        {m_height, &Texts::height},
        {m_gable, &Texts::gable},
        {m_corners, &Texts::corners},
        {m_insideCorners, &Texts::insideCorners},
    };
    for (const auto &field : fields) {
        QString Texts::*text = field.text;
        // setText() emits textChanged too. Without the m_loading test, filling the editor would
        // store each text again and parse the facade while half of the fields still showed the
        // previous one.
        connect(field.edit, &QLineEdit::textChanged, this, [this, text](const QString &typed) {
            if (m_loading)
                return;
            m_texts[m_current].*text = typed;
            edited();
        });
        connect(field.edit, &QLineEdit::returnPressed, this, &FasadyWindow::apply);
    }
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading)
            return;
        // Only the shape is stored. The gable's field is switched off for a rectangle but its text
        // stays in m_texts, so choosing the gable again brings the typed height back.
        m_texts[m_current].shape = index == 0 ? Facade::Shape::Rectangle : Facade::Shape::Gable;
        m_gable->setEnabled(index != 0);
        edited();
    });
    // These two belong to the house, not to a facade, and have no copy in m_texts: the fields
    // themselves hold the typed value. Nothing needs parsing again, so showState() is enough.
    for (QLineEdit *field : {m_thickness, m_panel}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                showState();
        });
        connect(field, &QLineEdit::returnPressed, this, &FasadyWindow::apply);
    }
}

// Drops all typed texts and rebuilds the parallel lists and the list of walls from the project. A
// project without facades gets one proposed facade, so m_texts is never left empty and index 0 can
// be selected at the end.
void FasadyWindow::reread()
{
    m_loading = true;
    m_texts.clear();
    for (const Facade &facade : m_project.facades())
        m_texts.append(FacadeTexts::textsOf(facade, numberFormat()));
    if (m_texts.isEmpty())
        m_texts.append(FacadeTexts::proposed(0, numberFormat()));
    m_parsed.clear();
    m_warned.clear();
    // The parsed facade must be appended before its warnings are asked for, because warningsOf()
    // reads m_parsed at the same index.
    for (int i = 0; i < m_texts.size(); ++i) {
        m_parsed.append(FacadeTexts::parse(m_texts[i], i, numberFormat()));
        m_warned.append(warningsOf(i));
    }
    // As many empty strings as there are facades: an empty entry means that no failure is known
    // for that wall.
    m_failures = QStringList(QList<QString>(m_texts.size()));
    m_thickness->setText(NumberToText(m_project.inputData().InsulationThickness, numberFormat()));
    m_panel->setText(NumberToText(m_project.inputData().PanelLength, numberFormat()));
    // No facade is current while the list is emptied and refilled; selectFacade(0) below sets it
    // again and loads the editor.
    m_current = -1;
    m_list->clear();
    for (int i = 0; i < m_texts.size(); ++i)
        m_list->addItem(entryText(i));
    m_loading = false;
    selectFacade(0);
    showProjectFailure();
}

// Rewrites every typed number from the previous format into the current one, then parses all
// facades again, since the parsed form, the warnings and the list entries all depend on the
// format. The facade's name is left out on purpose of the texts converted: digits in it are not a
// number.
void FasadyWindow::retype(const NumberFormat &previous)
{
    const auto again = [&](QString &text) { text = retyped(text, previous, numberFormat()); };
    for (Texts &texts : m_texts) {
        for (QString *text : {&texts.count, &texts.width, &texts.height, &texts.gable,
                              &texts.corners, &texts.insideCorners})
            again(*text);
        for (OpeningTexts &opening : texts.openings) {
            for (QString *text :
                 {&opening.width, &opening.height, &opening.count, &opening.x, &opening.y})
                again(*text);
        }
    }
    // Setting the thickness would otherwise run showState() at once, with the panel length still
    // in the old format and m_parsed not yet read again.
    m_loading = true;
    for (QLineEdit *field : {m_thickness, m_panel})
        field->setText(retyped(field->text(), previous, numberFormat()));
    for (int i = 0; i < m_texts.size(); ++i) {
        m_parsed[i] = FacadeTexts::parse(m_texts[i], i, numberFormat());
        m_warned[i] = warningsOf(i);
        m_list->item(i)->setText(entryText(i));
    }
    m_loading = false;
    // The same index is selected again on purpose: this loads the converted texts into the editor.
    // The sums follow directly instead of waiting for the timer, so the old format does not linger
    // in them.
    selectFacade(m_current);
    showHouseSummary();
}

// Goes over every facade and not just the failed one: the others get an empty text, which clears a
// failure left by an earlier calculation. When failedFacade() matches no row, all of them are
// cleared.
void FasadyWindow::showProjectFailure()
{
    for (int i = 0; i < facadeCount(); ++i)
        setCalculationFailure(i, i == m_project.failedFacade() ? m_project.failureReason() : QString());
}

// Thickness first, panel length second, and nothing unless both texts read as numbers. This tests
// only that they are numbers; whether the values are acceptable is for houseValueRefusal().
std::optional<std::pair<double, double>> FasadyWindow::houseValues() const
{
    const std::optional<double> thickness = TextToNumber(m_thickness->text(), numberFormat());
    const std::optional<double> panel = TextToNumber(m_panel->text(), numberFormat());
    if (!thickness || !panel)
        return std::nullopt;
    return std::pair(*thickness, *panel);
}

// Returns the first refused field together with the reason, thickness before panel length, so that
// applyEdits() can put the cursor there. Callers rely on parseHouseValue() refusing any text that
// TextToNumber() cannot read: wherever houseValues() is empty, this must not be.
std::optional<std::pair<QLineEdit *, QString>> FasadyWindow::houseValueRefusal() const
{
    const std::pair<QLineEdit *, int> fields[] = {{m_thickness, 1}, {m_panel, 5}};
    for (const auto &[field, input] : fields) {
        const FacadeTexts::HouseValue value = FacadeTexts::parseHouseValue(field->text(), input,
                                                                           numberFormat());
        if (!value.value)
            return std::pair(field, value.refusal);
    }
    return std::nullopt;
}

bool FasadyWindow::hasUnappliedEdits() const
{
    const std::optional<std::pair<double, double>> values = houseValues();
    if (firstRefusal() || !values)
        return true; // a refused text is typed, and would be lost
    const InputData &inputs = m_project.inputData();
    // Compared by their bits, as the document compares its inputs: a value typed again is no change.
    const auto same = [](double a, double b) {
        // By bits, 0.0 and -0.0 count as different although == calls them equal, and a NaN equals
        // itself when its bits are the same.
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (!same(values->first, inputs.InsulationThickness) || !same(values->second, inputs.PanelLength))
        return true;
    // For an empty project the window holds the one facade reread() proposed, so comparing
    // facades() with the project's empty list would always report a change. The texts are compared
    // with a fresh proposal instead: left untouched, it is no edit.
    if (m_project.facades().isEmpty())
        return m_texts != QList<Texts>{FacadeTexts::proposed(0, numberFormat())};
    return facades() != m_project.facades();
}

// The refusal of the lowest-numbered facade, which is also the one whose message is shown and to
// which applyEdits() leads. An empty result is the condition for using facades() in the
// calculation.
std::optional<Facades::Refusal> FasadyWindow::firstRefusal() const
{
    for (const FacadeTexts::Parsed &parsed : m_parsed) {
        if (parsed.refusal)
            return parsed.refusal;
    }
    return std::nullopt;
}

// Takes the parsed facade of each entry whether or not it was refused, so a caller that needs
// valid values must ask firstRefusal() first.
QList<Facade> FasadyWindow::facades() const
{
    QList<Facade> list;
    for (const FacadeTexts::Parsed &parsed : m_parsed)
        list.append(parsed.facade);
    return list;
}

// An index outside the list is ignored. The failure is kept in m_failures and shown as the entry's
// tooltip; edited() clears both for the facade being typed into.
void FasadyWindow::setCalculationFailure(int facade, const QString &failure)
{
    if (facade < 0 || facade >= m_failures.size())
        return;
    m_failures[facade] = failure;
    QListWidgetItem *item = m_list->item(facade);
    item->setToolTip(failure);
}

void FasadyWindow::selectFacade(int index)
{
    if (index < 0 || index >= m_texts.size())
        return;
    // Set before the list's row is moved, so that the row change this causes is recognised as our
    // own and not handled a second time.
    m_current = index;
    if (m_list->currentRow() != index)
        m_list->setCurrentRow(index);
    loadEditor();
    showState();
}

// m_loading stays set until the last field is filled, since each setText() and setCurrentIndex()
// would otherwise write back into the texts being read here.
void FasadyWindow::loadEditor()
{
    m_loading = true;
    const Texts &texts = m_texts[m_current];
    m_name->setText(texts.name);
    m_count->setText(texts.count);
    m_shape->setCurrentIndex(texts.shape == Facade::Shape::Rectangle ? 0 : 1);
    // Set here by hand because the shape's own handler, which usually does it, returns early while
    // m_loading is set.
    m_gable->setEnabled(texts.shape == Facade::Shape::Gable);
    m_width->setText(texts.width);
    m_height->setText(texts.height);
    m_gable->setText(texts.gable);
    m_corners->setText(texts.corners);
    m_insideCorners->setText(texts.insideCorners);
    loadOpenings();
    m_loading = false;
}

// Builds all rows anew instead of changing single ones, because each handler captures its row
// number. If row 0 of two were simply removed, the remaining fields would still write to
// openings[1], which no longer exists. All callers set m_loading around the call.
void FasadyWindow::loadOpenings()
{
    const QList<OpeningTexts> &openings = m_texts[m_current].openings;
    // The table deletes its old fields later: gone at once for whoever looks them up by name.
    for (int row = 0; row < m_openings->rowCount(); ++row) {
        for (int column = 0; column < OpeningColumns; ++column) {
            if (QWidget *widget = m_openings->cellWidget(row, column))
                widget->setObjectName(QString());
        }
    }
    // Going through zero drops the old items and fields, so no field of a previous facade survives
    // in a row that both facades have.
    m_openings->setRowCount(0);
    m_openings->setRowCount(int(openings.size()));
    // Each cell's text also as the table's own item under its field, which
    // is what a screen reader reads of a table.
    const auto mirror = [this](int row, int column, const QString &text) {
        // Creates the item at the first call and reuses it afterwards. The handlers below change
        // item(row, column) without testing it for null, so every column needs one mirror() call
        // while the row is built.
        QTableWidgetItem *item = m_openings->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_openings->setItem(row, column, item);
        }
        item->setText(text);
    };
    const auto named = [](QWidget *widget, int row, int column) {
        widget->setAccessibleName(u"Проём %1: %2"_s.arg(row + 1).arg(columnName(column)));
    };
    for (int row = 0; row < openings.size(); ++row) {
        const OpeningTexts &opening = openings[row];
        auto *kind = new QComboBox(m_openings);
        kind->setObjectName(u"openingKind_%1"_s.arg(row));
        kind->addItem(Facades::kindName(Opening::Kind::Window));
        kind->addItem(Facades::kindName(Opening::Kind::Door));
        // Index 0 is the window and 1 the door, as in the order of the two addItem() calls; the
        // handler below turns the index back in the same way.
        kind->setCurrentIndex(opening.kind == Opening::Kind::Window ? 0 : 1);
        named(kind, row, KindColumn);
        // The fields cover the table's cells, so the table does not by itself follow the focus.
        // The filter makes the focused field's row the current one, which removeOpening() and
        // splitOpening() read.
        kind->installEventFilter(this);
        mirror(row, KindColumn, kind->currentText());
        m_openings->setCellWidget(row, KindColumn, kind);

        // A door stands on the base unless it is a balcony door; a window never does.
        auto *atBase = new QCheckBox(m_openings);
        atBase->setObjectName(u"openingAtBase_%1"_s.arg(row));
        atBase->setChecked(opening.kind == Opening::Kind::Door && opening.atBase);
        atBase->setEnabled(opening.kind == Opening::Kind::Door);
        named(atBase, row, AtBaseColumn);
        atBase->installEventFilter(this);
        mirror(row, AtBaseColumn, atBase->isChecked() ? u"да"_s : u"нет"_s);
        // Centred on a cell of its own colour, over the text a screen reader reads.
        auto *atBaseCell = new QWidget(m_openings);
        atBaseCell->setAutoFillBackground(true);
        atBaseCell->setBackgroundRole(QPalette::Base);
        auto *centred = new QHBoxLayout(atBaseCell);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(atBase, 0, Qt::AlignCenter);
        m_openings->setCellWidget(row, AtBaseColumn, atBaseCell);

        connect(kind, &QComboBox::currentIndexChanged, this, [this, row, kind, atBase](int index) {
            if (m_loading)
                return;
            OpeningTexts &typed = m_texts[m_current].openings[row];
            // The new kind is stored before the box is touched: setChecked() below may emit
            // toggled at once, and that handler looks at the kind.
            typed.kind = index == 0 ? Opening::Kind::Window : Opening::Kind::Door;
            m_openings->item(row, KindColumn)->setText(kind->currentText());
            atBase->setEnabled(typed.kind == Opening::Kind::Door);
            atBase->setChecked(typed.kind == Opening::Kind::Door && typed.atBase);
            edited();
        });
        connect(atBase, &QCheckBox::toggled, this, [this, row](bool on) {
            if (m_loading)
                return;
            OpeningTexts &typed = m_texts[m_current].openings[row];
            // Switching a door to a window unchecks the box, which arrives here with `on` false.
            // Returning keeps typed.atBase as it was: a door on the base turned into a window and
            // back into a door is checked again.
            if (typed.kind != Opening::Kind::Door)
                return;
            typed.atBase = on;
            m_openings->item(row, AtBaseColumn)->setText(on ? u"да"_s : u"нет"_s);
            edited();
        });

        // Ties each text column to its object name, where %1 becomes the row, and to its member of
        // OpeningTexts. Row 2 of the width column is thus «openingWidth_2» and edits
        // openings[2].width.
        const struct
        {
            int column;
            const char16_t *name;
            QString OpeningTexts::*text;
        } cells[] = {
            {WidthColumn, u"openingWidth_%1", &OpeningTexts::width},
            {HeightColumn, u"openingHeight_%1", &OpeningTexts::height},
            {CountColumn, u"openingCount_%1", &OpeningTexts::count},
            {XColumn, u"openingX_%1", &OpeningTexts::x},
            {YColumn, u"openingY_%1", &OpeningTexts::y},
        };
        for (const auto &cell : cells) {
            auto *edit = newField(m_openings, QString::fromUtf16(cell.name).arg(row));
            edit->setText(opening.*cell.text);
            edit->setFrame(false);
            named(edit, row, cell.column);
            edit->installEventFilter(this);
            mirror(row, cell.column, edit->text());
            // Copied into locals so that the handler captures plain values: the array entry is
            // gone once this function returns.
            QString OpeningTexts::*text = cell.text;
            const int column = cell.column;
            connect(edit, &QLineEdit::textChanged, this,
                    [this, row, column, text](const QString &typed) {
                        if (m_loading)
                            return;
                        m_texts[m_current].openings[row].*text = typed;
                        m_openings->item(row, column)->setText(typed);
                        edited();
                    });
            connect(edit, &QLineEdit::returnPressed, this, &FasadyWindow::apply);
            m_openings->setCellWidget(row, cell.column, edit);
        }
    }
}

// Run after any change to the current facade's texts. Only this facade is parsed again; the others
// keep their last result, which stays valid as their texts have not changed. Parsing goes before
// warningsOf(), which reads it.
void FasadyWindow::edited()
{
    m_parsed[m_current] = FacadeTexts::parse(m_texts[m_current], m_current, numberFormat());
    m_warned[m_current] = warningsOf(m_current);
    m_failures[m_current].clear(); // what the last calculation said no longer holds
    m_list->item(m_current)->setToolTip(QString());
    m_list->item(m_current)->setText(entryText(m_current));
    showState();
}

// The count is shown only when it reads as a number other than 1: «Север» with «2» gives «Север ×
// 2», while with «1», or with a text that is no number, it stays «Север». A blank name is replaced
// by the proposed one for this index.
QString FasadyWindow::entryText(int index) const
{
    const Texts &texts = m_texts[index];
    const QString name = texts.name.trimmed().isEmpty() ? Facades::proposedName(index) : texts.name;
    const std::optional<double> count = TextToNumber(texts.count, numberFormat());
    return count && *count != 1 ? name + u" × "_s + texts.count : name;
}

// The fields show only the current facade, so a refusal from another one has no field here and
// gives null. A caller that wants to focus it must select that facade first, and must still expect
// null.
QLineEdit *FasadyWindow::fieldOf(const Facades::Refusal &refusal) const
{
    if (refusal.facade != m_current)
        return nullptr;
    // Null when the cell has no widget or holds something other than a line edit, so a refusal
    // without a valid opening row does no harm.
    const auto cell = [&](int column) -> QLineEdit * {
        return qobject_cast<QLineEdit *>(m_openings->cellWidget(refusal.opening, column));
    };
    switch (refusal.field) {
    case Facades::Field::Name: return m_name;
    case Facades::Field::Count: return m_count;
    case Facades::Field::Width: return m_width;
    case Facades::Field::Height: return m_height;
    case Facades::Field::Gable: return m_gable;
    case Facades::Field::Corners: return refusal.inside ? m_insideCorners : m_corners;
    case Facades::Field::OpeningWidth: return cell(WidthColumn);
    case Facades::Field::OpeningHeight: return cell(HeightColumn);
    case Facades::Field::OpeningCount: return cell(CountColumn);
    case Facades::Field::OpeningX: return cell(XColumn);
    case Facades::Field::OpeningY: return cell(YColumn);
    }
    return nullptr;
}

void FasadyWindow::showState()
{
    // Red: every field whose text is no number, and the one the facades refuse.
    QList<QLineEdit *> fields = {m_count, m_width, m_height, m_corners, m_insideCorners};
    QList<QLineEdit *> coordinates; // empty: not placed, which is no fault
    // A rectangle has no gable, so whatever its disabled field holds is not tested as a number.
    if (m_gable->isEnabled())
        fields << m_gable;
    for (int row = 0; row < m_openings->rowCount(); ++row) {
        for (int column : {WidthColumn, HeightColumn, CountColumn})
            fields << qobject_cast<QLineEdit *>(m_openings->cellWidget(row, column));
        for (int column : {XColumn, YColumn})
            coordinates << qobject_cast<QLineEdit *>(m_openings->cellWidget(row, column));
    }
    // From here on a field counts as good only if its text is a number and it is not the refused
    // one. A width of «abc» fails the first test; a value that is a number but that parse()
    // refuses fails the second.
    const std::optional<Facades::Refusal> &own = m_parsed[m_current].refusal;
    QLineEdit *refused = own ? fieldOf(*own) : nullptr;
    for (QLineEdit *field : fields)
        markRefused(field, field != refused && TextToNumber(field->text(), numberFormat()).has_value());
    // The same test, except that an empty or blank coordinate is good as long as it is not itself
    // the refused field.
    for (QLineEdit *field : coordinates)
        markRefused(field, field != refused
                               && (field->text().trimmed().isEmpty()
                                   || TextToNumber(field->text(), numberFormat()).has_value()));
    // Marked separately because the loop above skips a disabled gable: this takes away the red
    // left from when the field was still in use.
    markRefused(m_gable, !m_gable->isEnabled()
                             || (m_gable != refused && TextToNumber(m_gable->text(), numberFormat())));

    // An empty brush gives a corrected entry its ordinary background back.
    for (int i = 0; i < m_parsed.size(); ++i)
        m_list->item(i)->setBackground(m_parsed[i].refusal ? QBrush(kRefusedEntry) : QBrush());

    // One message at a time: a refused facade comes first, even if it is not the one shown, and
    // the house's thickness or panel length is reported only when no facade is refused.
    const std::optional<Facades::Refusal> first = firstRefusal();
    m_message->setText(first ? first->message : QString());

    const std::optional<std::pair<QLineEdit *, QString>> houseRefusal = houseValueRefusal();
    for (QLineEdit *field : {m_thickness, m_panel})
        markRefused(field, TextToNumber(field->text(), numberFormat()).has_value());
    if (!first && houseRefusal)
        m_message->setText(houseRefusal->second);
    const std::optional<std::pair<double, double>> house = houseValues();
    // Only the shown facade and the two house values matter here; a refusal in another facade does
    // not empty these fields. The tooltip then says why they are empty. Without `own` the house
    // values are missing, and houseRefusal is read on the understanding that it is set in that
    // case.
    if (own || !house) {
        for (QLineEdit *field : m_derived) {
            field->clear();
            field->setToolTip(own ? own->message : houseRefusal->second);
        }
    } else {
        const Facades::Derived derived = Facades::derive(m_parsed[m_current].facade, house->first,
                                                         house->second, numberFormat());
        for (int i = 0; i < InputData::FieldCount; ++i) {
            m_derived[i]->setText(derived.texts[i]);
            m_derived[i]->setToolTip(derived.explanations[i]);
        }
    }

    // Each facade's warnings as it was last read: a keystroke reads only its own.
    QStringList warned;
    for (const QStringList &messages : m_warned)
        warned += messages;
    m_warnings->setText(warned.join(u'\n'));
    m_warnings->setVisible(!warned.isEmpty());
    m_summaryTimer->start(); // the house's sums once the typing pauses
}

// A refused facade gives no warnings: its refusal is shown already. m_parsed at this index must be
// up to date, so this is called right after parsing.
QStringList FasadyWindow::warningsOf(int index) const
{
    QStringList messages;
    if (m_parsed[index].refusal)
        return messages;
    for (const Facades::Warning &warning :
         Facades::warnings(m_parsed[index].facade, index, numberFormat()))
        messages << warning.message;
    return messages;
}

void FasadyWindow::showHouseSummary()
{
    // Built before the check below, so the corners stay visible while some field is refused,
    // counted from what the parsed facades hold at that moment.
    m_houseCorners->setText(Facades::houseCornersText(facades(), numberFormat()));
    const std::optional<std::pair<double, double>> house = houseValues();
    // Sums with one wall missing or misread would look like true ones, so a single refusal
    // anywhere replaces all totals and clears the positions.
    if (firstRefusal() || !house) {
        m_totals->setText(u"Итоги дома — когда все поля заполнены верно."_s);
        m_positions->clear();
        return;
    }
    const QList<Facade> list = facades();
    QStringList lines;
    for (const Facades::TotalLine &line : Facades::totalLines(
             Facades::totals(list, numberFormat()), house->first, house->second, numberFormat()))
        lines << line.caption + u": "_s + line.text;
    m_totals->setText(lines.join(u'\n'));
    QStringList marks;
    for (const House::Position &position :
         House::positions(list, house->first, house->second, numberFormat()))
        marks << position.mark;
    m_positions->setText(House::positionsNote(marks));
}

// The four parallel lists and the list of walls each grow by one entry before selectFacade() runs,
// because it leads to showState(), which indexes them together.
void FasadyWindow::addFacade()
{
    const int index = int(m_texts.size());
    m_texts.append(FacadeTexts::proposed(index, numberFormat()));
    m_parsed.append(FacadeTexts::parse(m_texts.last(), index, numberFormat()));
    m_warned.append(warningsOf(index));
    m_failures.append(QString());
    m_list->addItem(entryText(index));
    selectFacade(index);
}

void FasadyWindow::removeFacade()
{
    // A house has at least one wall.
    if (m_texts.size() <= 1)
        return;
    const int index = m_current;
    // The texts and failures are shortened before the list entry is taken away: removing the
    // current entry can move the current row and so call selectFacade() in the middle of this
    // function.
    m_texts.removeAt(index);
    m_failures.removeAt(index);
    m_parsed.clear();
    m_warned.clear();
    // All facades are parsed again, not only those after the gap, since parse() and the proposed
    // names take the index.
    for (int i = 0; i < m_texts.size(); ++i) { // the labels after it move up by one
        m_parsed.append(FacadeTexts::parse(m_texts[i], i, numberFormat()));
        m_warned.append(warningsOf(i));
    }
    m_current = -1;
    delete m_list->takeItem(index);
    for (int i = 0; i < m_texts.size(); ++i)
        m_list->item(i)->setText(entryText(i));
    // The facade that moved into the gap is selected, or the new last one. Of three, removing
    // index 0 selects 0; removing index 2 selects min(2, 1) = 1.
    selectFacade(std::min(index, int(m_texts.size()) - 1));
}

void FasadyWindow::addOpening()
{
    OpeningTexts opening;
    // X and Y are left empty, so the new opening counts as not placed until they are typed.
    opening.width = opening.height = opening.count = u"1"_s;
    m_texts[m_current].openings.append(opening);
    m_loading = true;
    loadOpenings();
    m_loading = false;
    edited();
}

void FasadyWindow::removeOpening()
{
    QList<OpeningTexts> &openings = m_texts[m_current].openings;
    int row = m_openings->currentRow();
    // With no current row the last opening is removed. For three openings and row -1 that is row
    // 2; for none it is -1, and nothing happens.
    if (row < 0 || row >= openings.size())
        row = int(openings.size()) - 1;
    if (row < 0)
        return;
    openings.removeAt(row);
    m_loading = true;
    loadOpenings();
    m_loading = false;
    edited();
}

void FasadyWindow::splitOpening()
{
    QList<OpeningTexts> &openings = m_texts[m_current].openings;
    const int row = m_openings->currentRow();
    // Unlike removal, this needs a chosen row: there is no falling back to the last one.
    if (row < 0 || row >= openings.size())
        return;
    openings = FacadeTexts::splitOpening(openings, row, numberFormat());
    m_loading = true;
    loadOpenings();
    m_loading = false;
    edited();
}

// The window closes only if the edits were accepted; after a refusal it stays open with the texts
// as typed.
void FasadyWindow::apply()
{
    if (applyEdits())
        close();
}

bool FasadyWindow::applyEdits()
{
    if (const std::optional<Facades::Refusal> refusal = firstRefusal()) {
        // Must come before fieldOf(), which returns null for any facade but the current one.
        selectFacade(refusal->facade);
        MessageBox::show(this, Notice{.text = refusal->message + u'.', .icon = Notice::Icon::Warning});
        if (QLineEdit *field = fieldOf(*refusal)) {
            field->setFocus();
            field->selectAll();
        }
        return false;
    }
    if (const std::optional<std::pair<QLineEdit *, QString>> refusal = houseValueRefusal()) {
        MessageBox::show(this, Notice{.text = refusal->second + u'.', .icon = Notice::Icon::Warning});
        refusal->first->setFocus();
        refusal->first->selectAll();
        return false;
    }
    const QList<Facade> list = facades();
    // Both checks above have passed, so the value is there to be read. The list and the pair are
    // local copies: whatever applyFacades() signals back into this window, `applied` carries the
    // same facades that were handed over.
    const std::pair<double, double> house = *houseValues();
    m_project.applyFacades(list, house.first, house.second);
    emit applied(list);
    return true;
}

bool FasadyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int row = 0; row < m_openings->rowCount(); ++row) {
            for (int column = 0; column < OpeningColumns; ++column) {
                QWidget *cell = m_openings->cellWidget(row, column);
                // The base column's check box sits inside a plain widget that centres it, so the
                // focused object is not the cell widget itself but a child of it; hence the second
                // test.
                if (cell && (cell == watched || cell->isAncestorOf(qobject_cast<QWidget *>(watched))))
                    m_openings->setCurrentCell(row, column);
            }
        }
    }
    // The focus event is only observed and goes on to the field as usual.
    return QWidget::eventFilter(watched, event);
}

// Closing applies nothing and does not ask about typed edits; `closed` is emitted for whoever
// listens, and the event is always accepted.
void FasadyWindow::closeEvent(QCloseEvent *event)
{
    emit closed();
    event->accept();
}
