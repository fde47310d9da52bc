// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/layout.h"
#include "spec/project.h"
#include "spec/result.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// «Раскладка»: the house's facades laid out in panels, the selected one drawn
// with its outline, openings, courses and joint lines and each piece's length,
// then the cutting plan (each stock panel, its pieces and its offcut), the
// counts and the waste. A view of the project: it lays out the facades the
// project holds as they are applied, and follows every change of them and of
// the shortest usable piece, which it edits. A top-level window of its own.
class RaskladkaWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RaskladkaWindow(Project &project, QWidget *parent = nullptr);

    // The layout shown, or why there is none.
    const Result<Layout::HouseLayout> &layout() const { return m_layout; }
    int currentFacade() const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The project's, which every number shown or typed here is written in.
    const NumberFormat &numberFormat() const { return m_project.numberFormat(); }
    void relayout();
    void showPlan();
    void shortestEdited();

    Project &m_project;
    Result<Layout::HouseLayout> m_layout;
    QComboBox *m_facade = nullptr;
    QWidget *m_drawing = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_reason = nullptr;
    QLineEdit *m_shortest = nullptr;
    QTableWidget *m_plan = nullptr;
};
