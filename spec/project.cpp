// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/project.h"

#include "spec/house.h"
#include "spec/numbers.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

using namespace Qt::StringLiterals;

// Holds a project's contents beside the copy last loaded or saved, and runs the calculation on
// them. The setters store a value and emit its own signal, then changed(); they leave the results
// alone until calculate() runs. That run records the inputs, source and facades it used, so its
// results can be written again in another number format while later edits wait. estimate() joins
// the results of the last run with the current prices, order and header, and needsSaveQuestion()
// compares the contents with the saved copy.
bool ProjectHeader::isEmpty() const
{
    return fields().isEmpty() && contractorDetails.isEmpty() && customerDetails.isEmpty()
           && !validUntil.isValid() && terms.trimmed().isEmpty();
}

QList<ProjectHeader::Field> ProjectHeader::fields(QDate reportDate) const
{
    // The header's own date wins over the report's. With neither valid the text is empty, and the
    // loop below drops the line.
    const QDate shown = date.isValid() ? date : reportDate;
    const QList<Field> all = {
        {u"Объект"_s, object},
        {u"Адрес"_s, address},
        {u"Заказчик"_s, customer},
        {u"Исполнитель"_s, contractor},
        {u"Номер сметы"_s, number},
        {u"Дата"_s, shown.isValid() ? shown.toString(u"dd.MM.yyyy"_s) : QString()},
        {u"Составил"_s, author},
    };
    QList<Field> set;
    for (const Field &field : all) {
        // Blanks are trimmed only to judge whether anything was typed; the text itself goes out as
        // it stands.
        if (!field.text.trimmed().isEmpty())
            set.append(field);
    }
    return set;
}

bool operator==(const ProjectContents &a, const ProjectContents &b)
{
    // Bits are compared, not values: == would take 0 and -0 for equal, and a NaN for different
    // from itself, so that a project holding one would never match its saved copy.
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (std::bit_cast<std::uint64_t>(a.inputs.field(i))
            != std::bit_cast<std::uint64_t>(b.inputs.field(i)))
            return false;
    }
    return a.prices == b.prices && a.header == b.header && a.source == b.source
           && a.facades == b.facades && a.order == b.order
           && std::bit_cast<std::uint64_t>(a.shortestPiece)
                  == std::bit_cast<std::uint64_t>(b.shortestPiece);
}

Project::Project(const NumberFormat &format, QObject *parent)
    : QObject(parent)
    , m_format(format)
{
    m_table.setUp();
}

ProjectContents Project::contents() const { return m_contents; }

void Project::reset(const ProjectContents &contents, const QString &filePath)
{
    m_contents = contents;
    // Both copies start equal, so a project just replaced has nothing to save.
    m_saved = contents;
    m_filePath = filePath;
    m_inputsKnown = true;
    m_table.setUp();
    m_explanations = {};
    m_outcome = Outcome::NotCalculated;
    m_failedRow = -1;
    m_failedFacade = -1;
    m_failure.clear();
    m_calculatedFacades.clear();
    m_housePositions.clear();
    m_layout = Failure{QString(), noLayoutReason()};
    // The signals wait until every field above is set, so a slot that reads the project finds the
    // new one whole. replaced() goes before the signals of the parts, and changed() comes once,
    // last.
    emit replaced();
    emit inputsChanged();
    emit tableChanged();
    emit pricesChanged();
    emit headerChanged();
    emit orderChanged();
    emit facadesChanged();
    emit layoutSettingsChanged();
    emit fileChanged();
    emit changed();
}

void Project::adoptDefaults(const ProjectContents &contents)
{
    m_contents = contents;
    // The saved copy moves too, so defaults do not count as unsaved edits. Unlike reset(), this
    // keeps the file path, the table and the results.
    m_saved = contents;
    emit pricesChanged();
    emit headerChanged();
    emit orderChanged();
    emit changed();
}

std::array<QString, InputData::FieldCount> Project::inputTexts() const
{
    std::array<QString, InputData::FieldCount> texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[std::size_t(i)] = NumberToText(m_contents.inputs.field(i), m_format);
    return texts;
}

void Project::applyInputs(const InputData &inputs)
{
    // There is no test for equal values, since applying them can still make the inputs known. The
    // source stays as it was: after facades, it takes useInputs() to calculate from these values.
    m_contents.inputs = inputs;
    m_inputsKnown = true; // and never unknown again
    emitChange(&Project::inputsChanged);
}

void Project::applyInputsToHouse(const InputData &inputs)
{
    InputData kept = m_contents.inputs;
    // Only the inputs a house shares with its facades are taken over; the others keep the
    // project's values.
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (isHouseInput(i))
            kept.field(i) = inputs.field(i);
    }
    applyInputs(kept);
}

bool Project::isHouseInput(int field)
{
    // The numbers are places in the order of InputData::field(), so a change of that order must be
    // followed here. These two are the inputs that calculate() hands to the house beside its
    // facades.
    return field == 1 || field == 5; // InsulationThickness, PanelLength
}

void Project::applyFacades(const QList<Facade> &facades, double insulationThickness, double panelLength)
{
    // Both values are stored before the other overload emits, so a slot on facadesChanged() finds
    // them matching the facades. inputsChanged() is not sent.
    m_contents.inputs.InsulationThickness = insulationThickness;
    m_contents.inputs.PanelLength = panelLength;
    applyFacades(facades);
}

void Project::applyFacades(const QList<Facade> &facades)
{
    m_contents.facades = facades;
    m_contents.source = ProjectContents::Source::Facades;
    m_inputsKnown = true;
    emitChange(&Project::facadesChanged);
}

void Project::useInputs()
{
    if (!facadesAreTheSource())
        return;
    // The facades stay in the contents; only the choice of what to calculate from changes.
    m_contents.source = ProjectContents::Source::Inputs;
    emitChange(&Project::facadesChanged);
}

void Project::setPrices(const PriceList &prices)
{
    if (prices == m_contents.prices)
        return;
    m_contents.prices = prices;
    emitChange(&Project::pricesChanged);
}

void Project::setHeader(const ProjectHeader &header)
{
    if (header == m_contents.header)
        return;
    m_contents.header = header;
    emitChange(&Project::headerChanged);
}

void Project::setOrder(const OrderSettings &order)
{
    if (order == m_contents.order)
        return;
    m_contents.order = order;
    emitChange(&Project::orderChanged);
}

void Project::setShortestPiece(double metres)
{
    // The same comparison of bits as in operator== for the contents, so a change passed over here
    // is none for the save question either.
    if (std::bit_cast<std::uint64_t>(metres) == std::bit_cast<std::uint64_t>(m_contents.shortestPiece))
        return;
    m_contents.shortestPiece = metres;
    emitChange(&Project::layoutSettingsChanged);
}

void Project::setNumberFormat(const NumberFormat &format)
{
    if (format == m_format)
        return;
    const NumberFormat previous = std::exchange(m_format, format);
    // The table's texts are written in the format and read back in it: a
    // result stays one only when it is written again. What ran is run again,
    // not what was applied since and waits for the user's calculation.
    if (m_outcome != Outcome::NotCalculated) {
        // Heard once the applied values are back.
        const ProjectContents applied = m_contents;
        // If the last run used a panel length of 3 and 4 has been applied since, 3 goes back in
        // for the rerun and 4 returns with `applied`.
        m_contents.source = m_calculatedSource;
        m_contents.inputs = m_calculatedInputs;
        if (m_calculatedSource == ProjectContents::Source::Facades)
            m_contents.facades = m_calculatedFacades;
        // While the old run's values stand in the contents no slot may see them. The former
        // blocking state is put back rather than false, so a block set by the caller stays in
        // force.
        const bool blocked = blockSignals(true);
        calculate();
        blockSignals(blocked);
        m_contents = applied;
        emitChange(&Project::tableChanged);
    }
    // Sent after the table is rewritten, and also when nothing has been calculated. The former
    // format goes along for texts still written in it.
    emit numberFormatChanged(previous);
}

bool Project::calculate()
{
    // Recorded before the run and kept even if it fails, because setNumberFormat() repeats a
    // failed run too.
    m_calculatedInputs = m_contents.inputs;
    m_calculatedSource = m_contents.source;
    m_failedFacade = -1;
    m_failure.clear();
    if (facadesAreTheSource()) {
        const House::Outcome house = House::calculate(
            m_contents.facades, m_contents.inputs.InsulationThickness,
            m_contents.inputs.PanelLength, m_table, m_format);
        m_explanations = house.rows;
        m_outcome = house.completed ? Outcome::Calculated : Outcome::Failed;
        m_failedRow = house.failedRow;
        m_failedFacade = house.failedFacade;
        m_failure = house.failure;
        m_calculatedFacades = m_contents.facades;
        m_housePositions = house.positions;
        // Laid from the recorded facades because jointStripMetres() later pairs the layout with
        // that list by index; the two must be replaced together.
        m_layout = house.completed
                       ? PanelLayout::lay(m_calculatedFacades, m_contents.inputs.PanelLength,
                                          m_format, m_contents.shortestPiece)
                       : Result<Layout::HouseLayout>(Failure{QString(), noLayoutReason()});
    } else {
        const Calculation::Outcome outcome = Calculation::calculate(m_contents.inputs, m_table,
                                                                    m_format);
        m_explanations = outcome.rows;
        m_outcome = outcome.completed ? Outcome::Calculated : Outcome::Failed;
        m_failedRow = outcome.failedRow;
        // Clears what an earlier house run left. estimate() takes an empty list here as the sign
        // of a bill without house positions.
        m_calculatedFacades.clear();
        m_housePositions.clear();
        m_layout = Failure{QString(), noLayoutReason()};
    }
    // Sent after a failure as well, since the table and its explanations have changed either way.
    emitChange(&Project::tableChanged);
    return m_outcome == Outcome::Calculated;
}

QString Project::failureReason() const
{
    if (m_outcome != Outcome::Failed)
        return QString();
    if (!m_failure.isEmpty())
        return m_failure; // the house's: «Фасад 2: …», which names the facade
    if (m_failedRow < 0)  // a step failed without a row of its own
        return u"ошибка в исходных данных"_s;
    // For a failed row, the working text of its explanation serves as the reason, put after the
    // position's mark.
    return Catalogue::rows()[std::size_t(m_failedRow)].mark.toString() + u": "_s
           + m_explanations[std::size_t(m_failedRow)].working;
}

Estimate Project::estimate(QDate reportDate) const
{
    // The order by the layout takes the plan's panels and the joint strips'
    // lengths in place of what the area gives; the table keeps its own.
    SpecTable ordered = m_table;
    QString panelsNote;
    if (m_layout) {
        const Layout::Plan &plan = m_layout.value().plan;
        // The area's count is read from m_table, which the replacement below does not touch, so
        // the note can show both counts. Waste is rounded for reading: 12.346 m² becomes 12.35,
        // and 7.24 % becomes 7.2.
        panelsNote = u"Панели: по площади %1 шт, по раскладке %2 шт (не меньше %3); отходы "
                     u"раскроя %4 м² (%5 %)"_s.arg(m_table[0].Quantity)
                         .arg(plan.count())
                         .arg(plan.bound)
                         .arg(NumberToText(std::round(plan.wasteArea * 100) / 100, m_format),
                              NumberToText(std::round(plan.wastePercent * 10) / 10, m_format));
        if (m_contents.order.panelsBy == OrderSettings::PanelsBy::Layout) {
            ordered[0].Quantity = NumberToText(plan.count(), m_format);
            // The row found is used as an index at once, so this mark has to stay in the
            // catalogue.
            ordered[Catalogue::rowOf(u"ПСТС")].Quantity = NumberToText(jointStripMetres(), m_format);
            panelsNote += u"; заказ — по раскладке"_s;
        }
    }
    // A bill of facades has the house's own positions after the sixteen.
    Estimate estimate = m_calculatedFacades.isEmpty()
                            ? Estimate(ordered, m_contents.prices, m_contents.order, calculated(),
                                       m_format)
                            : Estimate(ordered, m_housePositions, m_contents.prices,
                                       m_contents.order, calculated(), m_format);
    if (calculated())
        estimate.setPanelsNote(panelsNote);
    Estimate::Heading heading;
    // The report's date appears only where the header has no date of its own.
    for (const ProjectHeader::Field &field : m_contents.header.fields(reportDate))
        heading.fields.append({field.caption, field.text});
    heading.author = m_contents.header.author.trimmed();
    heading.contractor = m_contents.header.contractor.trimmed();
    heading.customer = m_contents.header.customer.trimmed();
    heading.number = m_contents.header.number.trimmed();
    heading.contractorDetails = m_contents.header.contractorDetails;
    heading.customerDetails = m_contents.header.customerDetails;
    heading.validUntil = m_contents.header.validUntil;
    heading.terms = m_contents.header.terms.trimmed();
    estimate.setHeading(heading);
    return estimate;
}

QString Project::noLayoutReason()
{
    return u"раскладка делается по фасадам дома: выполните расчёт по фасадам"_s;
}

double Project::jointStripMetres() const
{
    if (!m_layout)
        return 0;
    // Whole millimetres are added in 64 bits and divided once at the end, so no rounding builds
    // up. Strips of 2999 and 3001 on a facade that occurs twice make 12000, which is 12 m.
    std::int64_t millimetres = 0;
    const std::vector<Layout::FacadeLayout> &facades = m_layout.value().facades;
    for (std::size_t f = 0; f < facades.size(); ++f) {
        for (const int length : facades[f].stripLengths)
            millimetres += std::int64_t(length) * m_calculatedFacades[qsizetype(f)].count;
    }
    return double(millimetres) / 1000;
}

QString Project::displayName() const
{
    if (m_filePath.isEmpty())
        return u"Без имени"_s;
    // Either separator may come last in the path. With neither present both searches give -1, and
    // mid(0) keeps the whole name.
    const qsizetype slash = std::max(m_filePath.lastIndexOf(u'/'), m_filePath.lastIndexOf(u'\\'));
    return m_filePath.mid(slash + 1);
}

void Project::markSaved(const QString &filePath)
{
    // To be called once the file is written: from here on, these contents count as the saved ones.
    m_saved = m_contents;
    m_filePath = filePath;
    emitChange(&Project::fileChanged);
}

bool Project::needsSaveQuestion() const
{
    if (!m_filePath.isEmpty())
        return !(m_contents == m_saved);
    // The six values alone end a run without a question.
    ProjectContents beyondSixValues = m_contents;
    // With the inputs made equal, only the rest can differ: prices, header, order, facades, source
    // or shortest piece.
    beyondSixValues.inputs = m_saved.inputs;
    return !(beyondSixValues == m_saved);
}

void Project::emitChange(void (Project::*which)())
{
    // The particular signal goes first, so directly connected slots of changed() run after its
    // own.
    emit(this->*which)();
    emit changed();
}
