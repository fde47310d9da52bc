// SPDX-License-Identifier: GPL-3.0-or-later
#include "clirun.h"
#include "common/facadecases.h"
#include "common/poppler.h"
#include "common/projectfiles.h"
#include "io/projectfile.h"
#include "spec/codepage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// oblinor-cli --format json --project: a house's panel layout and cutting plan.

namespace {

using FacadeCases::placed;

// Two walls 6 × 2,6, each with a door at 0,5 and a window at 2,4, 0,9 up.
ProjectContents house()
{
    // The count of 2 matters to the expected numbers below: panels, bound and fresh cover both
    // walls, while the entry under facades describes one of them.
    Facade wall;
    wall.name = QStringLiteral("Фасад 1");
    wall.count = 2;
    wall.width = 6;
    wall.height = 2.6;
    // The door takes 0,5 to 1,4 and the window 2,4 to 3,6, so the joint at 3 falls inside the
    // window. That gives the short pieces: 0,5 left of the door, 1,4 to 2,4 = 1 between the
    // openings, 1,4 to 3 = 1,6 where the window is absent, and 3,6 to 6 = 2,4 to its right.
    wall.openings = {placed(Opening::Kind::Door, 0.9, 2.1, 0.5, 0),
                     placed(Opening::Kind::Window, 1.2, 1.2, 2.4, 0.9)};
    ProjectContents contents;
    contents.inputs.PanelLength = 3;
    contents.facades = {wall};
    // The source decides whether there is a layout at all. Tests that need a project without one
    // switch this field and leave the facade in place.
    contents.source = ProjectContents::Source::Facades;
    return contents;
}

} // namespace

// Each test saves a project into the shared temporary directory, runs the program on it and checks
// its status, its streams and the files it wrote.
class TestCliLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so a directory that could not be created fails
    // the test here and not later as a confusing file error.
    void init() { QVERIFY(m_dir.isValid()); }
    void houseJsonHasItsLayout();
    void sixValuesHaveNone();
    void overlappingOpeningsAreRefused();
    void layoutDrawingAndPages();

private:
    // Returns the path to pass to --project. Two names are used by two tests each, with the same
    // contents both times, so the order of the tests does not matter.
    QString write(const QString &name, const ProjectContents &contents)
    {
        return ProjectFiles::saved(QDir(m_dir.path()), name, contents);
    }
    QTemporaryDir m_dir;
};

void TestCliLayout::houseJsonHasItsLayout()
{
    const QString project = write(QStringLiteral("дом.oblinor"), house());
    const Run run = runCli(
        {QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--project"), project});
    QCOMPARE(run.status, 0);
    const QJsonObject layout = QJsonDocument::fromJson(run.out).object().value(u"layout").toObject();
    // Both walls' pieces, 10 × 3, 5 × 2,4, 4 × 1,6, 5 × 1 and 9 × 0,5 each, in 40 panels.
    QCOMPARE(layout.value(u"panels").toInt(), 40);
    // The pieces of both walls add up to 2 × (30 + 12 + 6,4 + 5 + 4,5) = 115,8 m, and 115,8 / 3 =
    // 38,6 rounds up to 39. The plan's 40 is one above this bound.
    QCOMPARE(layout.value(u"bound").toInt(), 39);
    // Equals 2 walls × 12 courses × 2 panel lengths per course, so the plan above saves 8 panels.
    QCOMPARE(layout.value(u"fresh").toInt(), 48);
    QCOMPARE(layout.value(u"plan").toArray().size(), 40);
    const QJsonObject wall = layout.value(u"facades").toArray().at(0).toObject();
    QCOMPARE(wall.value(u"courses").toInt(), 12);
    QCOMPARE(wall.value(u"joints").toArray(), QJsonArray{3.0});
    // Ten is the count for one wall: 7 courses right of the joint clear the window and 3 left of
    // it pass above the door.
    QCOMPARE(wall.value(u"pieces").toArray().at(0).toObject(),
             (QJsonObject{{QStringLiteral("length"), 3.0}, {QStringLiteral("count"), 10}}));

    // The panel length given on the command line lays the house out too:
    // a wall of one 6 m panel has no joint.
    const Run longer = runCli({QStringLiteral("--format"), QStringLiteral("json"),
                               QStringLiteral("--panel"), QStringLiteral("6"),
                               QStringLiteral("--project"), project});
    QCOMPARE(longer.status, 0);
    // The project still says 3, so an empty list of joints shows that --panel took precedence over
    // the saved length.
    const QJsonObject six = QJsonDocument::fromJson(longer.out).object().value(u"layout").toObject();
    QCOMPARE(six.value(u"facades").toArray().at(0).toObject().value(u"joints").toArray(), QJsonArray());
}

void TestCliLayout::sixValuesHaveNone()
{
    ProjectContents contents = house();
    // The facade stays in the file, so the missing layout follows from the chosen source and not
    // from an empty list of facades.
    contents.source = ProjectContents::Source::Inputs;
    const Run run = runCli({QStringLiteral("--format"), QStringLiteral("json"),
                            QStringLiteral("--project"),
                            write(QStringLiteral("значения.oblinor"), contents)});
    QCOMPARE(run.status, 0);
    QVERIFY(!QJsonDocument::fromJson(run.out).object().contains(u"layout"));
}

void TestCliLayout::overlappingOpeningsAreRefused()
{
    // Written as the program would never write it: the window moved onto the door.
    QByteArray bytes = ProjectFile::encode(house(), NumberFormat::c()).value();
    const QByteArray from = "\"x\":2.4"; // the file is saved compact
    // Without this check a change in how numbers are written would turn the replacement into a
    // no-op, and the run would get a valid project.
    QVERIFY(bytes.contains(from));
    // The window now spans 1 to 2,2 and the door 0,5 to 1,4. Their heights meet as well, 0,9 to
    // 2,1 against 0 to 2,1. The door's own x is 0,5 and does not match the pattern.
    bytes.replace(from, "\"x\":1");
    const QString path = m_dir.filePath(QStringLiteral("наложение.oblinor"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the run, so that the buffered bytes are on disk when the program reads them.
    file.close();
    const Run run = runCli(
        {QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--project"), path});
    QVERIFY(run.status != 0);
    QVERIFY(run.out.isEmpty());
    // The path in the message counts from 0, so openings[1] is the window, while the door it names
    // is counted from 1.
    QVERIFY2(QString::fromUtf8(run.err).contains(
                 QStringLiteral("facades[0].openings[1].x: проём перекрывает дверь 1")),
             run.err.constData());
}

// --layout-dxf writes the drawing beside the table; --pdf carries the
// layout's pages; six values have no layout to draw, and nothing is written.
void TestCliLayout::layoutDrawingAndPages()
{
    const QString project = write(QStringLiteral("дом.oblinor"), house());
    const QString dxf = m_dir.filePath(QStringLiteral("раскладка.dxf"));
    const QString pdf = m_dir.filePath(QStringLiteral("отчёт.pdf"));
    const Run run = runCli({QStringLiteral("--project"), project, QStringLiteral("--layout-dxf"),
                            dxf, QStringLiteral("--pdf"), pdf});
    QCOMPARE(run.status, 0);
    QFile drawing(dxf);
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    const QByteArray bytes = drawing.readAll();
    // The layers in the table and on the entities, Windows-1251 as every drawing's texts.
    QVERIFY(bytes.contains("  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n     6\r\n"));
    for (const QString &layer :
         {QStringLiteral("Контур"), QStringLiteral("Проёмы"), QStringLiteral("Ряды"),
          QStringLiteral("Стыки"), QStringLiteral("Размеры")}) {
        // The name is turned into single bytes first, because a search for its UTF-8 form would
        // not match the drawing's text.
        QByteArray name;
        for (const QChar c : layer)
            name += char(CodePage::byteOf(c.unicode()));
        // In DXF, group 2 carries a name, here the layer's entry in the table, and group 8 the
        // layer an entity lies on. Checking both catches a layer that is declared but not drawn
        // on, or the reverse.
        QVERIFY2(bytes.contains("  2\r\n" + name + "\r\n"), qPrintable(layer));
        QVERIFY2(bytes.contains("  8\r\n" + name + "\r\n"), qPrintable(layer));
    }
    const QString text = Poppler::layoutText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Раскладка")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("Карта раскроя")));
    // The same 40 that the JSON test expects for this house.
    QVERIFY(text.contains(QStringLiteral("Панелей по раскладке: 40")));

    ProjectContents contents = house();
    contents.source = ProjectContents::Source::Inputs;
    const QString six = write(QStringLiteral("значения.oblinor"), contents);
    const QString none = m_dir.filePath(QStringLiteral("нет.dxf"));
    const Run refused = runCli({QStringLiteral("--project"), six, QStringLiteral("--layout-dxf"), none});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.out.isEmpty());
    QVERIFY2(QString::fromUtf8(refused.err)
                 .contains(QStringLiteral(
                     "--layout-dxf: в проекте нет фасадов, по которым ведётся расчёт")),
             refused.err.constData());
    // The refusal must come before the output file is opened, or an empty drawing would be left
    // behind.
    QVERIFY(!QFileInfo::exists(none));
}

QTEST_GUILESS_MAIN(TestCliLayout)
#include "tst_cli_layout.moc"
