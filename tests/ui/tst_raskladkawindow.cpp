// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clirun.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/windows.h"
#include "io/projectfile.h"
#include "ui/fasadywindow.h"
#include "ui/raskladkawindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

// «Раскладка» on the real widgets, opened from the menu of the main window:
// the facade drawn, the plan listed, the counts; it follows the facades and
// the shortest usable piece; the order follows the plan when asked, in the
// window and on the command line.

namespace {

// Two 10,5 × 3 m walls and two 8 m gable walls of 3 m eaves and a 2,5 m
// gable: 194 panels by area, 238 fresh for every course, 211 by the plan.
ProjectContents sampleHouse()
{
    Facade side;
    side.name = u"Бок"_s;
    side.count = 2;
    side.width = 10.5;
    side.height = 3;
    side.corners = 1;
    Facade end = side;
    end.name = u"Торец"_s;
    end.shape = Facade::Shape::Gable;
    end.width = 8;
    end.gable = 2.5;
    ProjectContents contents;
    contents.source = ProjectContents::Source::Facades;
    contents.facades = {side, end};
    contents.inputs.PanelLength = 3;
    contents.prices.setPrice(u"МП СК-14*226", 41250);
    contents.prices.setPrice(u"ПСТС", 19000);
    return contents;
}

} // namespace

class TestRaskladkaWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = User::begin(m_fixture);
        m_path = m_fixture.path(u"дом.oblinor"_s);
        QVERIFY(ProjectFile::save(m_path, sampleHouse(), Formats::ru()));
        QVERIFY(m_window->openProject(m_path));
    }
    void cleanup() { User::end(m_fixture, m_window); }

    void showsThePlanAndItsCounts();
    void followsTheFacadesAndTheShortestPiece();
    void theOrderFollowsThePlanWhenAsked();
    void theHousesOwnPositionsArePricedInTheEstimateWindow();

private:
    RaskladkaWindow *open()
    {
        User::action(*m_window, "Raskladka")->trigger();
        return m_window->raskladkaWindow();
    }

    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
    QString m_path;
};

void TestRaskladkaWindow::showsThePlanAndItsCounts()
{
    RaskladkaWindow *window = open();
    QVERIFY(window);
    const QString counts = User::control<QLabel>(*window, u"raskladkaCounts"_s)->text();
    QVERIFY2(counts.startsWith(u"По раскладке: 211 панелей по 3 м (не меньше 201; свежими на каждый "
                               "ряд 238); по площади 194."_s),
             qPrintable(counts));
    auto *plan = User::control<QTableWidget>(*window, u"raskladkaPlan"_s);
    QCOMPARE(plan->rowCount(), 211);
    // Every panel's pieces fit it, its offcut the rest.
    for (int row = 0; row < plan->rowCount(); ++row) {
        double used = 0;
        for (const QString &piece : plan->item(row, 1)->text().split(u" + "_s))
            used += QLocale().toDouble(piece);
        QCOMPARE(used + QLocale().toDouble(plan->item(row, 2)->text()), 3.0);
    }
    auto *facade = User::control<QComboBox>(*window, u"raskladkaFacade"_s);
    QCOMPARE(facade->count(), 2);
    QCOMPARE(facade->itemText(1), u"Фасад 2 «Торец» × 2"_s);
    // The drawing is painted: more than the background.
    facade->setCurrentIndex(1);
    const QImage drawn = User::control<QWidget>(*window, u"raskladkaDrawing"_s)->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); y += 4)
        for (int x = 0; x < drawn.width(); x += 4)
            colours.insert(drawn.pixel(x, y));
    QVERIFY(colours.size() > 3);
}

void TestRaskladkaWindow::followsTheFacadesAndTheShortestPiece()
{
    RaskladkaWindow *window = open();
    auto *plan = User::control<QTableWidget>(*window, u"raskladkaPlan"_s);
    QCOMPARE(plan->rowCount(), 211);

    // A facade changed and applied: the plan follows at once.
    m_window->findChild<QAction *>(u"Fasady"_s)->trigger();
    FasadyWindow *fasady = m_window->fasadyWindow();
    User::typeInto(fasady->findChild<QLineEdit *>(u"facadeWidth"_s), u"12"_s);
    QTest::mouseClick(fasady->findChild<QPushButton *>(u"apply"_s), Qt::LeftButton);
    QCOMPARE(window->layout().value().plan.count(), plan->rowCount());
    QVERIFY(plan->rowCount() > 211);
    const int wider = plan->rowCount();

    // No offcut long enough to serve another piece: never fewer panels.
    QLineEdit *shortest = User::control<QLineEdit>(*window, u"raskladkaShortest"_s);
    QCOMPARE(shortest->text(), u"0,3"_s);
    User::typeInto(shortest, u"3"_s);
    QCOMPARE(m_window->project().contents().shortestPiece, 3.0);
    QVERIFY(plan->rowCount() >= wider);
    User::typeInto(shortest, u"-1"_s); // refused: the project keeps its value
    QVERIFY(User::isFramedRed(shortest));
    QCOMPARE(m_window->project().contents().shortestPiece, 3.0);
}

void TestRaskladkaWindow::theOrderFollowsThePlanWhenAsked()
{
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    auto *panelsBy = User::control<QComboBox>(*smeta, u"SmetaPanelsBy"_s);
    QVERIFY(panelsBy->isEnabled()); // the bill is of facades, so there is a plan
    QCOMPARE(User::control<QLabel>(*smeta, u"SmetaOrder_0"_s)->text(), u"194"_s);
    panelsBy->setCurrentIndex(panelsBy->findText(u"по раскладке"_s));
    // The plan holds its waste: no allowance on the panels and the strips.
    QVERIFY(!User::control<QCheckBox>(*smeta, u"SmetaWithAllowance_0"_s)->isChecked());
    QVERIFY(!m_window->project().order().withAllowance[0]);
    QCOMPARE(User::control<QLabel>(*smeta, u"SmetaOrder_0"_s)->text(), u"211"_s);
    QCOMPARE(User::costCell(*smeta, 0)->text(),
             QLocale().toString(211 * 412.5, 'f', 2).replace(u' ', QChar(0x00A0)));
    QVERIFY(User::control<QLabel>(*smeta, u"SmetaPanels"_s)->text().contains(u"по раскладке 211 шт"_s));

    // Saved and given to the command line, the order is the same.
    m_fixture.choices << m_path;
    m_fixture.answers << MessageBox::Answer::Yes;
    m_window->findChild<QAction *>(u"ProektSohranit"_s)->trigger();
    const Result<ProjectContents> saved = ProjectFile::open(m_path, Formats::ru());
    QVERIFY(saved);
    QCOMPARE(saved.value().order.panelsBy, OrderSettings::PanelsBy::Layout);
    const Run run = runCli({u"--format"_s, u"json"_s, u"--project"_s, m_path});
    QCOMPARE(run.status, 0);
    const QJsonObject row0 = QJsonDocument::fromJson(run.out).object()[u"rows"].toArray()[0].toObject();
    QCOMPARE(row0[u"quantity"].toString(), u"194"_s); // the table keeps its own row 0
    QCOMPARE(row0[u"order"].toDouble(), 211.0);
}

void TestRaskladkaWindow::theHousesOwnPositionsArePricedInTheEstimateWindow()
{
    SmetaWindow *smeta = User::openSmetaWindow(*m_window);
    QVERIFY(QTest::qWaitForWindowExposed(smeta));
    QVERIFY(User::control<QLabel>(*smeta, u"SmetaHouseHeading"_s)->isVisible());
    QLineEdit *price = User::control<QLineEdit>(*smeta, u"SmetaHousePrice_ПJ"_s);
    QVERIFY(price->isVisible());
    QCOMPARE(User::control<QLabel>(*smeta, u"SmetaHouseMark_ПJ"_s)->text(), u"ПJ"_s);
    User::typeInto(price, u"150"_s);
    QCOMPARE(m_window->project().prices().price(u"ПJ"), std::optional<Kopecks>(15000));
    QVERIFY(!User::control<QLabel>(*smeta, u"SmetaHouseCost_ПJ"_s)->text().isEmpty());
    QCOMPARE(User::smetaTotal(*smeta)->text(), m_window->estimate().totalText());
    QVERIFY(User::control<QLabel>(*smeta, u"SmetaHouseNote"_s)->text().contains(u"ПJ"_s));
}

OBLINOR_GUI_TEST_MAIN(TestRaskladkaWindow)
#include "tst_raskladkawindow.moc"
