// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportinputs.h"

#include "spec/calculation.h"
#include "spec/numbers.h"

// Turns the stored outcome of a calculation into the texts a report shows: notes, captioned values
// and a warning. The state picks the notes and, with the failure text, the warning; a set house
// picks which values are listed.
QStringList ReportInputs::notes() const
{
    switch (state) {
    case State::NotCalculated: return {QStringLiteral("Расчёт не выполнен")};
    case State::Failed:
        return {QStringLiteral("Расчёт закончился сообщением «%1».").arg(Calculation::inputDataError()),
                QStringLiteral("Расчёт выполнялся со значениями:")};
    case State::Calculated: break;
    }
    return {};
}

// The state is not checked here, so callers ask showsValues() first.
QList<ReportInputs::Value> ReportInputs::shownValues() const
{
    QList<Value> shown;
    if (!house) {
        // The workbook's inputs sheet pairs list position i with values.field(i), so this order
        // must stay the field order.
        for (int i = 0; i < InputData::FieldCount; ++i)
            shown.append({Catalogue::inputCaption(i), NumberToText(values.field(i), format)});
        return shown;
    }
    for (const Facades::TotalLine &line :
         Facades::totalLines(*house, values.InsulationThickness, values.PanelLength, format))
        shown.append({line.caption, line.text});
    return shown;
}

QStringList ReportInputs::warning() const
{
    if (state != State::Failed || failure.isEmpty())
        return {};
    return {QStringLiteral("Расчёт не выполнен: ") + failure,
            QStringLiteral("Количества не окончательные")};
}
