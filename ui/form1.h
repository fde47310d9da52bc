// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "report/source.h"
#include "report/specpage.h"
#include "spec/calculation.h"
#include "spec/catalogue.h"
#include "spec/estimate.h"
#include "spec/pricelist.h"
#include "spec/project.h"
#include "ui/usernumbers.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class FasadyWindow;
class RaskladkaWindow;
class Form2;
class SmetaWindow;
class TableCell;

// The main window: the specification table and the program's commands. It
// owns the input window while that is open and the estimate window from its
// first opening, and listens to what they tell.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The document the window is a view of.
    Project &project() { return m_project; }
    const Project &project() const { return m_project; }
    const SpecTable &specTable() const { return m_project.table(); }
    const InputData &inputData() const { return m_project.inputData(); }

    // The open input window; none before Ishodnie and after it closes.
    Form2 *inputWindow() const { return m_inputWindow.get(); }
    // The drawing of the last report; none before the first.
    const FormDXF *canvas() const { return m_canvas.get(); }

    // The cell of a row in a column, as the window shows it.
    QLabel *cell(int row, SpecColumn column) const;

    // The estimate window; none before the first Smeta. Closing only hides it.
    SmetaWindow *smetaWindow() const { return m_smetaWindow.get(); }
    // The facades' window while it is open.
    FasadyWindow *fasadyWindow() const { return m_fasadyWindow.get(); }
    // The layout's window while it is open.
    RaskladkaWindow *raskladkaWindow() const { return m_raskladkaWindow.get(); }
    // The prices typed in the estimate window, and the estimate of the table.
    const PriceList &prices() const { return m_project.prices(); }
    // As a document made now heads it.
    Estimate estimate() const;

    // Opens the project file as «Проект → Открыть…» does, without its
    // dialog and without asking about unsaved changes; a refusal is shown.
    bool openProject(const QString &path);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTable(QWidget *client);
    void addCopyButton(QWidget *client, SpecColumn column, int left);
    void buildMenus();
    void addHelpMenu(QMenuBar *bar);
    void nameTheKeys();
    void refreshTable();
    void refreshCaption();

    void openInputWindow();
    void applyInput(const InputData &input);
    // While the facades are the source, asks what the input window's apply
    // means; false when the user takes it back.
    bool confirmApply();
    void inputWindowClosed();
    void bringBack();
    void runCalculation();
    void exportReport();
    void saveReportAs();
    void copyColumn(SpecColumn column);

    // The page of the report: saved as PDF, printed, or the table copied whole.
    void addPageReportActions(QMenu *reportMenu);
    Report::Source reportSource() const;
    void savePdfReport();
    void printReport();
    void copyWholeTable();
    void saveWorkbook();
    // The house's elevations as a DXF, at a millimetre a unit.
    void saveFacadesDrawing();

    // The estimate: its window, one for the run.
    void addSmetaAction(QMenuBar *bar);
    void openSmetaWindow();
    // The house's facades: their window, open while the user edits them.
    void addFasadyAction(QMenuBar *bar);
    void openFasadyWindow();
    // The panel layout and cutting plan: their window, open while the user looks.
    void openRaskladkaWindow();
    // The project: its menu, its file and its header.
    void addProjectMenu(QMenuBar *bar);
    void newProject();
    void openProjectFile();
    bool saveProject();
    bool saveProjectAs();
    void editProperties();
    // Asks about unsaved changes when there are any; false when the user
    // cancels (or a save he asked for did not happen), so nothing may follow.
    bool settleUnsavedChanges();

    Project m_project{userNumberFormat()};
    std::array<TableCell *, SpecColumnCount> m_headers{};
    std::array<std::array<TableCell *, SpecColumnCount>, SpecTable::RowCount> m_cells{};
    QAction *m_calculateAction = nullptr;
    std::unique_ptr<Form2> m_inputWindow;
    QString m_lastInputFile; // the input file last opened or saved; none at first
    std::unique_ptr<FormDXF> m_canvas;
    std::unique_ptr<SmetaWindow> m_smetaWindow;
    std::unique_ptr<FasadyWindow> m_fasadyWindow;
    std::unique_ptr<RaskladkaWindow> m_raskladkaWindow;
    QString m_lastProjectFolder; // for this run only: no settings are kept
    bool m_keepFacades = false;  // the apply under way keeps the facades the source
};
