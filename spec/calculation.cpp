// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/calculation.h"

#include "spec/numbers.h"

#include <QStringList>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// +0.6, not +0.5: a whole count still gets one piece to spare.
constexpr double kSparePiece = 0.6;

// Input field i stands in a formula's words as this character plus i until
// the names are put in, so that a formula too wide with the full names can
// take the brief ones.
constexpr char16_t kInputMark = 0xE000;
// Wider than this, a formula line names the inputs briefly (a tooltip of the
// window's font is then about 600 pixels wide).
constexpr qsizetype kWidestFormula = 100;

enum class Shape { Number, Sum, Product }; // Product: × and / alike
enum class Operation { Add, Multiply, Divide };

// A value of a formula and the two ways it is written: in words, with the
// inputs and rows named, and with their numbers put in, each grouped as the
// formula groups it.
struct Term
{
    double value = 0;
    QString words;
    QString numbers;
    Shape shape = Shape::Number;
    QString fault;    // the first operation that left the finite numbers
    QStringList rows; // the marks of the rows whose quantities it reads
    // Whether it carries its texts: a calculation that explains nothing
    // runs the same steps four times as fast without them.
    bool described = false;
    // The length of the negative number the numbers start with, if they do:
    // inside a formula it goes in parentheses, 2 + (-3) × 1,1.
    qsizetype negativeLead = 0;
    // How a described term writes its numbers, and the constants beside it.
    const NumberFormat *format = nullptr;

    Term() = default;
    // A constant of a formula, written out only when it meets a term that
    // is described: a bare calculation never formats it.
    Term(double constant)
        : value(constant)
    {}

    // The numbers as they read after an operator.
    QString inner() const
    {
        if (negativeLead == 0)
            return numbers;
        return u'(' + numbers.left(negativeLead) + u')' + numbers.mid(negativeLead);
    }
};

// A number read from an input or a row, as a formula takes it.
Term leaf(double value, QString words, QString numbers, bool described, const NumberFormat &format)
{
    Term term;
    term.value = value;
    if (!described)
        return term;
    term.described = true;
    term.format = &format;
    term.words = std::move(words);
    term.numbers = std::move(numbers);
    if (value < 0)
        term.negativeLead = term.numbers.size();
    return term;
}

QString inParentheses(const QString &text) { return u'(' + text + u')'; }

// "a = b = c", leaving out a part that only repeats the one before it.
QString equation(std::initializer_list<QString> parts)
{
    QString text;
    QString last;
    for (const QString &part : parts) {
        if (part == last)
            continue;
        if (!text.isEmpty())
            text += u" = "_s;
        text += part;
        last = part;
    }
    return text;
}

// A constant with its texts, beside a described term.
Term written(const Term &constant, const NumberFormat &format)
{
    if (constant.described)
        return constant;
    Term term = constant;
    term.numbers = term.words = NumberToText(constant.value, format);
    term.described = true;
    term.format = &format;
    return term;
}

Term combine(const Term &first, Operation operation, const Term &second, double value)
{
    Term term;
    term.value = value;
    term.shape = operation == Operation::Add ? Shape::Sum : Shape::Product;
    // Every formula reads an input or a row: a term that is not described
    // beside one that is can only be a constant.
    if (!first.described && !second.described)
        return term;
    term.described = true;
    const NumberFormat &format = *(first.described ? first.format : second.format);
    term.format = &format;
    Term constant; // at most one side is
    const Term &a = first.described ? first : (constant = written(first, format));
    const Term &b = second.described ? second : (constant = written(second, format));

    // Sums run left to right, so only a sum on the right needs its
    // parentheses; a quotient shows every compound operand grouped, as the
    // formulas are written: (2 × 56) / 3, 56 / (3 × 0,226).
    bool left = false;
    bool right = false;
    QString sign;
    switch (operation) {
    case Operation::Add:
        sign = u" + "_s;
        right = b.shape == Shape::Sum;
        break;
    case Operation::Multiply:
        sign = u" × "_s;
        left = a.shape == Shape::Sum;
        right = b.shape != Shape::Number;
        break;
    case Operation::Divide:
        sign = u" / "_s;
        left = a.shape != Shape::Number;
        right = b.shape != Shape::Number;
        break;
    }
    term.words = (left ? inParentheses(a.words) : a.words) + sign
                 + (right ? inParentheses(b.words) : b.words);
    term.numbers = (left ? inParentheses(a.numbers) : a.numbers) + sign
                   + (right ? inParentheses(b.numbers) : b.inner());
    term.negativeLead = left ? 0 : a.negativeLead;

    term.rows = a.rows;
    for (const QString &row : b.rows) {
        if (!term.rows.contains(row))
            term.rows << row;
    }

    if (!a.fault.isEmpty())
        term.fault = a.fault;
    else if (!b.fault.isEmpty())
        term.fault = b.fault;
    else if (!std::isfinite(value)) {
        if (operation == Operation::Divide && b.value == 0)
            term.fault = u"деление на ноль: "_s + equation({b.words, b.numbers, QStringLiteral("0")});
        else if (std::isnan(value))
            term.fault = u"недопустимое действие: "_s + equation({term.words, term.numbers});
        else
            term.fault = u"переполнение: "_s + equation({term.words, term.numbers})
                         + u" — число слишком велико"_s;
    }
    return term;
}

Term operator+(const Term &a, const Term &b)
{
    return combine(a, Operation::Add, b, a.value + b.value);
}
Term operator*(const Term &a, const Term &b)
{
    return combine(a, Operation::Multiply, b, a.value * b.value);
}
Term operator/(const Term &a, const Term &b)
{
    return combine(a, Operation::Divide, b, a.value / b.value);
}

// The first failing step: its row and why, in words.
struct StepFailed
{
    int row;
    QString reason;
};

enum class Reached { Not, FirstPass, Failed, Rounded };

// What the steps did to a row, kept to tell it afterwards.
struct RowRecord
{
    Reached reached = Reached::Not;
    QString words; // empty when the row failed before its formula was made
    QString numbers;
    QStringList rows;
    QString firstPass;
    QString fault;
    QString rounded;
    bool pieces = false;
};

class Steps
{
public:
    // `describing`: each step also writes down how it got its value.
    Steps(const InputData &input, SpecTable &table, const NumberFormat &format, bool describing)
        : m_input(input)
        , m_table(table)
        , m_format(format)
        , m_describing(describing)
    {}

    Term input(double InputData::*member) const
    {
        const double value = m_input.*member;
        InputData fields;
        QString words;
        for (int i = 0; i < InputData::FieldCount; ++i) {
            if (&fields.field(i) == &(fields.*member))
                words = QChar(char16_t(kInputMark + i));
        }
        return leaf(value, words, m_describing ? NumberToText(value, m_format) : QString(),
                    m_describing, m_format);
    }

    // The quantity the row shows now: its text, read back.
    Term quantity(Catalogue::Row row) const
    {
        const QStringView mark = Catalogue::rows()[row].mark;
        const QString &text = m_table[row].Quantity;
        const std::optional<double> value = TextToNumber(text, m_format);
        if (!value)
            throw StepFailed{m_current, u"текст «"_s + text + u"» строки «"_s + mark.toString()
                                            + u"» не читается как число"_s};
        Term term = leaf(*value, mark.toString(), text, m_describing, m_format);
        if (m_describing)
            term.rows << term.words;
        return term;
    }

    // Row 0's name ends in the panel length in millimetres.
    void name(Catalogue::Row row, const Term &millimetres)
    {
        m_current = row;
        if (!std::isfinite(millimetres.value))
            throw StepFailed{m_current, u"название не составлено: "_s + millimetres.fault};
        m_table[m_current].Name = Catalogue::rowZeroNamePrefix()
                                  + NumberToText(millimetres.value, m_format);
    }

    // One step of the first pass: the row's formula, its value stored as text at once.
    template<typename Formula>
    void store(Catalogue::Row row, Formula formula)
    {
        m_current = row;
        const Term value = formula();
        RowRecord &record = m_records[m_current];
        record.words = value.words;
        record.numbers = value.numbers;
        record.rows = value.rows;
        if (!std::isfinite(value.value))
            throw StepFailed{m_current, value.fault.isEmpty() ? u"значение не является числом"_s
                                                              : value.fault};
        m_table[m_current].Quantity = NumberToText(value.value, m_format);
        record.firstPass = m_table[m_current].Quantity;
        record.reached = Reached::FirstPass;
    }

    // A row that takes another's first-pass text character for character.
    void copy(Catalogue::Row row, Catalogue::Row from)
    {
        m_current = row;
        const QString &text = m_table[from].Quantity;
        m_table[m_current].Quantity = text;
        RowRecord &record = m_records[m_current];
        if (m_describing)
            record.words = u"количество "_s + Catalogue::rows()[from].mark.toString()
                           + u" до округления"_s;
        record.numbers = text;
        record.firstPass = text;
        record.reached = Reached::FirstPass;
    }

    // Whole pieces where the table's unit is the piece, two decimals elsewhere.
    void round()
    {
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            m_current = row;
            const double value = quantity(Catalogue::Row(row)).value;
            RowRecord &record = m_records[row];
            if (record.reached == Reached::Not) // rounding a first pass made elsewhere
                record.firstPass = m_table[row].Quantity;
            record.pieces = m_table[row].Unit == Catalogue::PieceUnit;
            const double rounded = record.pieces ? Calculation::roundPieces(value)
                                                 : Calculation::roundHundredths(value);
            if (!std::isfinite(rounded))
                throw StepFailed{row, QStringLiteral("округление не удалось")};
            m_table[row].Quantity = NumberToText(rounded, m_format);
            record.rounded = m_table[row].Quantity;
            record.reached = Reached::Rounded;
        }
    }

    void failed(const StepFailed &failure)
    {
        m_failed = failure.row;
        m_records[failure.row].reached = Reached::Failed;
        m_records[failure.row].fault = failure.reason;
    }

    Calculation::Explanations explain() const;
    int failedRow() const { return m_failed; }
    QString failure() const;
    // A first pass alone is complete without its rounding.
    void runsFirstPassOnly() { m_firstPassOnly = true; }

private:
    const InputData &m_input;
    SpecTable &m_table;
    const NumberFormat &m_format;
    bool m_describing = false;
    std::array<RowRecord, SpecTable::RowCount> m_records;
    int m_current = 0;
    int m_failed = -1;
    bool m_firstPassOnly = false;
};

// The names put in for the inputs' marks.
QString named(const QString &words, Catalogue::InputNameLength length)
{
    QString text;
    text.reserve(words.size() + 64);
    for (const QChar c : words) {
        const int field = c.unicode() - kInputMark;
        if (field >= 0 && field < InputData::FieldCount)
            text += Catalogue::inputName(field, length);
        else
            text += c;
    }
    return text;
}

Calculation::Explanations Steps::explain() const
{
    const QString stopped = m_failed < 0 ? QString()
                                         : u"расчёт остановлен на строке «"_s
                                               + Catalogue::rows()[m_failed].mark.toString() + u'»';
    Calculation::Explanations explanations;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const RowRecord &record = m_records[row];
        Calculation::Explanation &explanation = explanations[row];

        explanation.formula = Catalogue::rows()[row].mark.toString();
        if (!record.words.isEmpty()) {
            if (!record.rows.isEmpty())
                explanation.note = u"(количества "_s + record.rows.join(u" и "_s) + u" до округления)"_s;
            const QString start = explanation.formula + u" = "_s;
            const QString full = start + named(record.words, Catalogue::InputNameLength::Full);
            explanation.formula = full.size() + explanation.note.size() < kWidestFormula
                                      ? full
                                      : start + named(record.words, Catalogue::InputNameLength::Brief);
        }

        const QString value = equation({record.numbers, record.firstPass});
        const QString fault = named(record.fault, Catalogue::InputNameLength::Full);
        switch (record.reached) {
        case Reached::Rounded:
            explanation.working = value + u" → "_s + record.rounded;
            if (record.pieces)
                explanation.working += u' ' + m_table[row].Unit + u" (штучная позиция: +"_s
                                       + NumberToText(kSparePiece, m_format) + u" и до целого)"_s;
            else
                explanation.working += u" (до сотых)"_s;
            break;
        case Reached::FirstPass:
            explanation.working = m_failed < 0 && m_firstPassOnly
                                      ? value
                                      : value + u" (не округлено — "_s + stopped + u')';
            break;
        case Reached::Failed:
            explanation.working = record.firstPass.isEmpty() ? fault
                                                             : value + u" → не округлено: "_s + fault;
            break;
        case Reached::Not: explanation.working = u"не рассчитано — "_s + stopped; break;
        }
    }
    return explanations;
}

QString Steps::failure() const
{
    if (m_failed < 0)
        return QString();
    return named(m_records[m_failed].fault, Catalogue::InputNameLength::Full);
}

void runFirstPass(Steps &steps)
{
    const Term area = steps.input(&InputData::FacadeArea);
    const Term thickness = steps.input(&InputData::InsulationThickness);
    const Term corners = steps.input(&InputData::CornerCount);
    const Term height = steps.input(&InputData::FinishHeight);
    const Term windows = steps.input(&InputData::WindowPerimeter);
    const Term panel = steps.input(&InputData::PanelLength);
    const auto q = [&steps](Catalogue::Row row) { return steps.quantity(row); };
    // The profile's width in metres: 0,226 in the formulas.
    const double width = Catalogue::ProfileWidthMm / 1000.0;
    using namespace Catalogue;

    steps.name(Siding, panel * 1000);
    steps.store(Siding, [&] { return area / (panel * width); });
    steps.store(Insulation, [&] { return thickness * area; });
    steps.store(Membrane, [&] { return area; });
    steps.store(Bracket, [&] { return (2 * area) / panel + height * 1.1 + (area / height) / 0.5; });
    steps.store(Guide, [&] { return (2 * area) / panel + area / 0.5; });
    steps.store(StartStrip, [&] { return area / height; });
    steps.store(JoinStrip, [&] { return area / panel; });
    steps.store(OuterCorner, [&] { return corners * height; });
    steps.store(PlinthFlashing, [&] { return area / height; });
    steps.store(WindowSill, [&] { return (windows * 0.5) / 4; });
    steps.store(Drip, [&] { return (windows * 0.5) / 4; });
    steps.store(Trim, [&] { return ((thickness + 0.1) * windows) / 2; });
    steps.store(InsulationDowel, [&] { return area * 8; });
    steps.copy(Anchor, Bracket);
    // These two work with the 15-digit texts just shown, not the doubles.
    steps.store(Screw16, [&] { return 2 * q(Bracket) + (2 * q(Guide)) / width; });
    steps.store(Screw20, [&] { return (q(StartStrip) / 0.3 + q(Trim) / 0.3) + windows / 0.3; });
}

enum class Passes { Both, First, Rounding };

// Runs the steps of `passes`; on the first that fails, notes it and stops.
bool run(Steps &steps, Passes passes = Passes::Both)
{
    try {
        if (passes != Passes::Rounding)
            runFirstPass(steps);
        if (passes != Passes::First)
            steps.round();
        return true;
    } catch (const StepFailed &failure) {
        steps.failed(failure);
        return false;
    }
}

} // namespace

QString Calculation::Explanation::line() const
{
    const QString named = note.isEmpty() ? formula : formula + u' ' + note;
    return working.isEmpty() ? named : named + u": "_s + working;
}

QString Calculation::inputDataError() { return QStringLiteral("Ошибка в исходных данных!"); }

double Calculation::roundPieces(double value) { return std::nearbyint(value + kSparePiece); }

double Calculation::roundHundredths(double value)
{
    const double scaled = value * 100;
    // Beyond 2^53 every double is whole already; scaling could only overflow.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0)
        return value;
    return std::nearbyint(scaled) / 100;
}

namespace {

// The passes asked for on the steps, and what they came to.
Calculation::Outcome outcomeOf(Steps &steps, Passes passes, bool explained)
{
    Calculation::Outcome outcome;
    outcome.completed = run(steps, passes);
    outcome.failedRow = steps.failedRow();
    outcome.failure = steps.failure();
    if (explained)
        outcome.rows = steps.explain();
    return outcome;
}

} // namespace

Calculation::Outcome Calculation::calculate(const InputData &input, SpecTable &table,
                                            const NumberFormat &format, Explain explain)
{
    const bool explained = explain == Explain::Yes;
    Steps steps(input, table, format, explained);
    return outcomeOf(steps, Passes::Both, explained);
}

Calculation::Outcome Calculation::firstPass(const InputData &input, SpecTable &table,
                                            const NumberFormat &format, bool describe)
{
    Steps steps(input, table, format, describe);
    steps.runsFirstPassOnly();
    return outcomeOf(steps, Passes::First, describe);
}

Calculation::Outcome Calculation::roundingPass(SpecTable &table, const NumberFormat &format,
                                               bool describe)
{
    const InputData unused;
    Steps steps(unused, table, format, describe);
    return outcomeOf(steps, Passes::Rounding, describe);
}

bool CalculateQuantities(const InputData &input, SpecTable &table, const NumberFormat &format)
{
    return Calculation::calculate(input, table, format, Calculation::Explain::No).completed;
}
