// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/calculation.h"
#include "spec/catalogue.h"
#include "spec/estimate.h"
#include "spec/facade.h"
#include "spec/house.h"
#include "spec/houselayout.h"
#include "spec/order.h"
#include "spec/pricelist.h"
#include "spec/requisites.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>

// Who the estimate is for and who made it, as the customer's documents show
// it. An empty text, or an invalid date, is a field not set.
struct ProjectHeader
{
    QString object;     // «Объект»
    QString address;    // «Адрес»
    QString customer;   // «Заказчик»
    QString contractor; // «Исполнитель»
    QString number;     // «Номер сметы»
    QDate date;         // «Дата»; not set: the report's own date
    QString author;     // «Составил»
    // The parties' details, how long the estimate holds and how it is paid:
    // the estimate's page and sheet show them, not the header's fields.
    Requisites contractorDetails, customerDetails;
    QDate validUntil; // «Смета действительна до»; invalid: not set
    QString terms;    // «Условия оплаты»

    bool isEmpty() const;
    friend bool operator==(const ProjectHeader &, const ProjectHeader &) = default;

    // The texts set, with their captions, in the order above; the date as
    // дд.мм.гггг, `reportDate` standing in when none is set and it is valid.
    struct Field
    {
        QString caption;
        QString text;
    };
    QList<Field> fields(QDate reportDate = {}) const;
};

// What a project file keeps: everything the user typed that a run must not
// lose. Two documents are the same file when these are equal.
struct ProjectContents
{
    // Where the calculation takes its inputs from: the six values, the
    // six-input calculation's own path, or the house's facades (with the six values'
    // insulation thickness and panel length).
    enum class Source { Inputs, Facades };

    InputData inputs;
    PriceList prices;
    ProjectHeader header;
    // Purchase units, allowance, VAT and the lines of works and services.
    OrderSettings order;
    Source source = Source::Inputs;
    QList<Facade> facades; // kept when the six values are the source
    // The layout's shortest usable offcut, in metres.
    double shortestPiece = PanelLayout::DefaultShortestPiece;

    // The inputs compare by their bits: a value typed again is no change.
    friend bool operator==(const ProjectContents &a, const ProjectContents &b);
};

// The one document of a run: the inputs, the prices, the header and what the
// last calculation gave. The windows are views of it: they tell it what the
// user did and redraw when it says it changed. Whether the table holds a
// result to price is decided here and nowhere else.
class Project : public QObject
{
    Q_OBJECT

public:
    // `format`: the user's, which the table, the explanations and the
    // estimate are written in.
    explicit Project(const NumberFormat &format, QObject *parent = nullptr);

    using Outcome = CalculationState;

    // The document as saved; the table and the outcome are not kept in it.
    ProjectContents contents() const;
    // A new or opened document: the table goes back to its start-up texts and
    // the inputs are known, so a calculation may run. Every view hears
    // replaced() first, and rereads the document or closes.
    void reset(const ProjectContents &contents, const QString &filePath);
    // The builder's own defaults taken at start-up, in place of the
    // document's, which stays unchanged: closing asks nothing of them, and
    // the inputs stay unknown.
    void adoptDefaults(const ProjectContents &contents);

    const InputData &inputData() const { return m_contents.inputs; }
    const NumberFormat &numberFormat() const { return m_format; }
    // Another format for the user's numbers (their settings changed): a
    // table already calculated is calculated again, to be written in it.
    void setNumberFormat(const NumberFormat &format);

    // The six inputs as the input window shows them, in the user's format.
    std::array<QString, InputData::FieldCount> inputTexts() const;
    // Whether the inputs were applied or opened: the calculation waits for it.
    bool inputsKnown() const { return m_inputsKnown; }
    void applyInputs(const InputData &inputs);
    // The six inputs applied while the facades stay the source: of them only
    // what the house takes from the six (isHouseInput) is applied.
    void applyInputsToHouse(const InputData &inputs);
    // Whether input field i is one a house takes from the six values (the
    // insulation thickness and the panel length); the rest are its facades'.
    static bool isHouseInput(int field);

    // The facades, and whether the calculation takes them: applying them
    // makes them the source and the inputs known.
    ProjectContents::Source source() const { return m_contents.source; }
    bool facadesAreTheSource() const { return source() == ProjectContents::Source::Facades; }
    const QList<Facade> &facades() const { return m_contents.facades; }
    void applyFacades(const QList<Facade> &facades);
    // The same with the house's insulation thickness and panel length, as
    // the facades' window has them typed.
    void applyFacades(const QList<Facade> &facades, double insulationThickness, double panelLength);
    // The six values become the source again; the facades stay in the document.
    void useInputs();

    const PriceList &prices() const { return m_contents.prices; }
    void setPrices(const PriceList &prices);
    const ProjectHeader &header() const { return m_contents.header; }
    void setHeader(const ProjectHeader &header);
    const OrderSettings &order() const { return m_contents.order; }
    void setOrder(const OrderSettings &order);
    // The layout's shortest usable offcut, in metres.
    void setShortestPiece(double metres);

    // Runs the calculation on the inputs; false when it stopped.
    bool calculate();
    const SpecTable &table() const { return m_table; }
    const Calculation::Explanations &explanations() const { return m_explanations; }
    Outcome outcome() const { return m_outcome; }
    bool calculated() const { return m_outcome == Outcome::Calculated; }
    // The inputs the table was calculated from; meaningful after a calculation.
    const InputData &calculatedInputs() const { return m_calculatedInputs; }
    // The facades it was calculated from; none when the six values were the source.
    const QList<Facade> &calculatedFacades() const { return m_calculatedFacades; }
    // The panel layout and cutting plan of the facades the table was
    // calculated from, or why there is none (no calculation by facades, a
    // house too big to lay out).
    const Result<Layout::HouseLayout> &layout() const { return m_layout; }
    // The joint strips' length over the whole house by the layout, in metres
    // (ПСТС when the order follows the layout); 0 without a layout.
    double jointStripMetres() const;
    // The house's own positions beyond the sixteen that its facades call for;
    // none unless a calculation by facades completed.
    const QList<House::Position> &housePositions() const { return m_housePositions; }
    // The facade whose calculation failed; -1 when none did.
    int failedFacade() const { return m_failedFacade; }
    // Why the calculation stopped, as the failing row's tooltip says it:
    // «ККУ: деление на ноль: …» («Фасад 2: …» for a facade); empty unless
    // it failed.
    QString failureReason() const;
    // How the failing row of the six values' calculation was explained; none
    // unless one failed.
    const Calculation::Explanation *failedRowExplanation() const
    {
        return m_outcome == Outcome::Failed && m_failedRow >= 0
                   ? &m_explanations[std::size_t(m_failedRow)]
                   : nullptr;
    }
    // The one estimate of the table, headed as on `reportDate` (the date of
    // the document it goes into; no date: none shown unless the header has
    // one): positions are priced only when the table is calculated.
    Estimate estimate(QDate reportDate = {}) const;
    // Whether the documents carry an estimate: a position or a work has a price.
    bool priced() const { return Estimate::isPriced(m_contents.prices, m_contents.order); }

    // The project file the document was last opened from or saved to; empty
    // while there is none.
    const QString &filePath() const { return m_filePath; }
    // The file's name for the user: «Без имени» while there is none.
    QString displayName() const;
    void markSaved(const QString &filePath);
    // Whether closing would lose something the user should be asked about:
    // with no file only what the six values and the calculation do not hold
    // (a run of the six values alone ends without a question); with a file, any change.
    bool needsSaveQuestion() const;

signals:
    void replaced(); // reset: another document, before every other signal of it
    void inputsChanged();
    void tableChanged(); // a calculation ran, or the table was reset
    void pricesChanged();
    void headerChanged();
    void orderChanged();
    void facadesChanged(); // the list, or whether it is the source
    void layoutSettingsChanged();
    void fileChanged(); // another file, or saved
    void changed();     // any of these
    // The user's format changed (after the table was calculated again in it):
    // the views write their numbers again; `previous` is the one they are in.
    // No change of the document.
    void numberFormatChanged(const NumberFormat &previous);

private:
    void emitChange(void (Project::*which)());

    NumberFormat m_format;
    ProjectContents m_contents;
    ProjectContents m_saved; // as last opened or saved
    QString m_filePath;
    bool m_inputsKnown = false;
    SpecTable m_table;
    Calculation::Explanations m_explanations{};
    Outcome m_outcome = Outcome::NotCalculated;
    int m_failedRow = -1;
    int m_failedFacade = -1;
    QString m_failure;
    InputData m_calculatedInputs;
    ProjectContents::Source m_calculatedSource = ProjectContents::Source::Inputs;
    QList<Facade> m_calculatedFacades;
    QList<House::Position> m_housePositions;
    Result<Layout::HouseLayout> m_layout = Failure{QString(), noLayoutReason()};

    static QString noLayoutReason();
};
