#pragma once

#include "drawing/formdxf.h"
#include "spec/catalogue.h"
#include "ui/form2.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QLabel;


// The main window: the specification table and the program's commands.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    const SpecTable &specTable() const { return m_table; }
    const InputData &inputData() const { return m_input; }

    // Called by the input window's Apply: all six values at once.
    void applyInput(const InputData &input);
    // Shows, raises and focuses the main window.
    void bringBack();

    Form2 *inputWindow() const { return m_form2; }
    // The drawing of the last report; none before the first.
    const FormDXF *canvas() const { return m_canvas.get(); }

    // The cell of a row in a column, as the window shows it.
    QLabel *cell(int row, SpecColumn column) const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTable(QWidget *client);
    void addCopyButton(QWidget *client, SpecColumn column, int left);
    void buildMenus();
    void refreshTable();

    void openInputWindow();
    void runCalculation();
    void exportReport();
    void copyColumn(SpecColumn column);

    InputData m_input;
    SpecTable m_table;
    std::array<std::array<QLabel *, SpecColumnCount>, SpecTable::RowCount> m_cells{};
    QAction *m_raschet = nullptr;
    QPointer<Form2> m_form2;
    std::unique_ptr<FormDXF> m_canvas;
};
