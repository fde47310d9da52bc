// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/facade.h"
#include "spec/facadetexts.h"
#include "spec/project.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;

// «Фасады»: the house's walls, one edited at a time, with its openings, the
// house's insulation thickness and panel length, and, read-only, the six
// inputs each facade gives the calculation. Every number is typed in the
// locale's form; a field that is not a number, or whose value the facades
// refuse, is red and the line under the fields says which facade and which
// field. A view of the project: it shows the project's facades and keeps
// what is typed, so that nothing is lost by choosing another facade, until
// «Применить» writes it into the project. When the project is replaced it
// shows the new one. A top-level window of its own, owned by no window.
class FasadyWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FasadyWindow(Project &project, QWidget *parent = nullptr);

    int facadeCount() const { return int(m_texts.size()); }
    int currentFacade() const { return m_current; }
    void selectFacade(int index);

    // The list the texts give, or the first refusal (a field that is no
    // number included), in the list's order.
    std::optional<Facades::Refusal> firstRefusal() const;
    QList<Facade> facades() const;

    // Whether what is typed differs from the project's facades, thickness
    // and panel length: closing the project would lose it.
    bool hasUnappliedEdits() const;
    // Writes what is typed into the project; false, with the refusal shown
    // and its field focused, when something typed is refused.
    bool applyEdits();

    // Tells on the facade's entry in the list why the calculation stopped
    // there («Фасад 2: деление на ноль: …»); an empty text takes it away.
    void setCalculationFailure(int facade, const QString &failure);

signals:
    // «Применить» wrote a list that every facade accepts into the project;
    // the window closes right after.
    void applied(const QList<Facade> &facades);
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A field of an opening taking the focus makes its row the chosen one.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The project's, which every number shown or typed here is written in.
    const NumberFormat &numberFormat() const { return m_project.numberFormat(); }
    using Texts = FacadeTexts::Texts;
    using OpeningTexts = FacadeTexts::OpeningTexts;

    void addFacade();
    void removeFacade();
    void addOpening();
    void removeOpening();
    // The opening chosen, of a count above one, as that many rows of one.
    void splitOpening();
    void apply();
    // The project's facades, thickness and panel length into the window,
    // in place of whatever was typed.
    void reread();
    // The user's format changed: every number typed written again in it,
    // and read again.
    void retype(const NumberFormat &previous);
    // The window's sections, as the constructor builds them.
    void buildHouse(QVBoxLayout *left);
    void buildFacade(QVBoxLayout *right);
    void buildOpenings(QVBoxLayout *right);
    void buildSummary(QVBoxLayout *right);
    void connectFields();
    // The house's totals and its own positions, after a pause in the typing.
    void showHouseSummary();
    // The unlikely sizes of a facade read, as the line under the fields tells them.
    QStringList warningsOf(int index) const;
    void showProjectFailure();
    void loadEditor();
    void loadOpenings();
    // The current facade's texts changed: read it again and show what follows.
    void edited();
    void showState();
    QLineEdit *fieldOf(const Facades::Refusal &refusal) const;
    QString entryText(int index) const;
    // The thickness and the panel length as typed; the first refusal of
    // either, with its field, when one is not a number.
    std::optional<std::pair<double, double>> houseValues() const;
    std::optional<std::pair<QLineEdit *, QString>> houseValueRefusal() const;

    Project &m_project;
    QList<Texts> m_texts;
    QList<FacadeTexts::Parsed> m_parsed; // one a facade, kept so that a keystroke reads only its own
    QList<QStringList> m_warned;         // by facade, kept as m_parsed is
    QStringList m_failures;
    int m_current = -1;
    bool m_loading = false;

    QListWidget *m_list = nullptr;
    QLabel *m_houseCorners = nullptr;
    QLineEdit *m_thickness = nullptr;
    QLineEdit *m_panel = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_count = nullptr;
    QComboBox *m_shape = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_gable = nullptr;
    QLineEdit *m_corners = nullptr;
    QLineEdit *m_insideCorners = nullptr;
    QTableWidget *m_openings = nullptr;
    std::array<QLineEdit *, InputData::FieldCount> m_derived{};
    QLabel *m_message = nullptr;
    QLabel *m_warnings = nullptr;
    QLabel *m_totals = nullptr;
    QLabel *m_positions = nullptr;
    QTimer *m_summaryTimer = nullptr;
};
