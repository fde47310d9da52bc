// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/facade.h"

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

// «Фасады»: the house's walls, one edited at a time, with its openings and,
// read-only, the six inputs it gives the calculation. Every number is typed
// in the locale's form; a field that is not a number, or whose value the
// facades refuse, is red and the line under the fields says which facade
// and which field. The window keeps the texts typed, so that nothing typed is
// lost by choosing another facade; it tells what happened by applied() with
// the list. A top-level window of its own, owned by no window.
class FasadyWindow : public QWidget
{
    Q_OBJECT

public:
    // The facades to edit (none: one proposed), with the house's insulation
    // thickness and panel length, which every facade's inputs take.
    explicit FasadyWindow(const QList<Facade> &facades, double insulationThickness,
                          double panelLength, QWidget *parent = nullptr);

    // The texts as typed, one facade at a time.
    struct OpeningTexts
    {
        Opening::Kind kind = Opening::Kind::Window;
        QString width, height, count;
    };
    struct FacadeTexts
    {
        QString name, count;
        Facade::Shape shape = Facade::Shape::Rectangle;
        QString width, height, gable, corners;
        QList<OpeningTexts> openings;
    };

    int facadeCount() const { return int(m_texts.size()); }
    int currentFacade() const { return m_current; }
    void selectFacade(int index);

    // The list the texts give, or the first refusal (a field that is no
    // number included), in the list's order.
    std::optional<Facades::Refusal> firstRefusal() const;
    QList<Facade> facades() const;

    // Tells on the facade's entry in the list why the calculation stopped
    // there («Фасад 2: деление на ноль: …»); an empty text takes it away.
    void setCalculationFailure(int facade, const QString &failure);

signals:
    // «Применить» with a list that every facade accepts; the window closes right after.
    void applied(const QList<Facade> &facades);
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Parsed
    {
        Facade facade;
        std::optional<Facades::Refusal> refusal;
    };
    static Parsed parse(const FacadeTexts &texts, int index);

    void addFacade();
    void removeFacade();
    void addOpening();
    void removeOpening();
    void apply();
    void loadEditor();
    void loadOpenings();
    // The current facade's texts changed: read it again and show what follows.
    void edited();
    void showState();
    QLineEdit *fieldOf(const Facades::Refusal &refusal) const;
    QString entryText(int index) const;

    QList<FacadeTexts> m_texts;
    QList<Parsed> m_parsed; // one a facade, kept so that a keystroke reads only its own
    QStringList m_failures;
    int m_current = -1;
    double m_thickness;
    double m_panel;
    bool m_loading = false;

    QListWidget *m_list = nullptr;
    QLabel *m_houseCorners = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_count = nullptr;
    QComboBox *m_shape = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_gable = nullptr;
    QLineEdit *m_corners = nullptr;
    QTableWidget *m_openings = nullptr;
    std::array<QLineEdit *, InputData::FieldCount> m_derived{};
    QLabel *m_message = nullptr;
};
