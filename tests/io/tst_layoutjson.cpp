// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/facadecases.h"
#include "common/jsonedit.h"
#include "io/facadesjson.h"
#include "io/layoutjson.h"
#include "io/projectfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Placed openings in the project file, and the layout as the command line's
// JSON tells it.

namespace {

using FacadeCases::placed;

// The layout library's hand-worked wall: 6 × 2,6, a door at 0,5 and a window
// at 2,4, 0,9 over the base; and an unplaced window beside it on another.
QList<Facade> house()
{
    // Clad area by hand: 6 × 2,6 less the door's 0,9 × 2,1 and the window's 1,2 × 1,2 is 15,6 −
    // 1,89 − 1,44 = 12,27 m², which the waste check in layoutOfTheHouse counts on.
    Facade wall;
    wall.name = u"Фасад 1"_s;
    wall.width = 6;
    wall.height = 2.6;
    wall.openings = {placed(Opening::Kind::Door, 0.9, 2.1, 0.5, 0),
                     placed(Opening::Kind::Window, 1.2, 1.2, 2.4, 0.9)};
    // Two windows in one entry and no coordinates, so the list holds both sorts of opening. They
    // take 2 × 0,6 × 0,5 = 0,6 m² from the wall's 4 m².
    Facade other;
    other.name = u"Торец"_s;
    other.width = 4;
    other.height = 1;
    other.openings = {Opening{Opening::Kind::Window, 0.6, 0.5, 2}};
    return {wall, other};
}

// The refusal rows edit this text by matching pieces of it, spacing included, so a change here
// must be carried into placementRefusals_data. The window spans 1 to 2,2 m and the door 4 to 4,9 m
// of the 6 m wall, clear of each other.
const QByteArray kGood = R"([{"name": "Фасад 1", "count": 1, "shape": "rectangle", "width": 6,
  "height": 3, "corners": 0,
  "openings": [{"kind": "window", "width": 1.2, "height": 1.4, "count": 1, "x": 1, "y": 0.9},
               {"kind": "door", "width": 0.9, "height": 2.1, "count": 1, "x": 4, "y": 0}]}])";

} // namespace

// The tests work in memory on two inputs, the facades of house() and the text kGood. Facades and
// settings are checked in both directions, the layout as output. Refusals are compared as whole
// sentences, so a reworded message has to be changed here as well.
class TestLayoutJson : public QObject
{
    Q_OBJECT

private slots:
    void placedOpeningsAreKept();
    void placementRefusals_data();
    void placementRefusals();
    void layoutOfTheHouse();
    void layoutRefused();
    void settingsRoundTrip();
    void settingsRefusals_data();
    void settingsRefusals();
};

void TestLayoutJson::placedOpeningsAreKept()
{
    const QList<Facade> facades = house();
    const QJsonArray json = FacadesJson::toJson(facades);
    const QJsonObject door = json[0]["openings"][0].toObject();
    QCOMPARE(door.value(u"x"_s).toDouble(), 0.5);
    QCOMPARE(door.value(u"y"_s).toDouble(), 0.0);
    QVERIFY(!json[1]["openings"][0].toObject().contains(u"x"_s)); // unplaced: no x, no y
    const Result<QList<Facade>> read = FacadesJson::fromJson(json, NumberFormat::c());
    QVERIFY(read);
    QCOMPARE(read.value(), facades);

    // And through the project file, as the program saves it.
    ProjectContents contents;
    contents.source = ProjectContents::Source::Facades;
    contents.facades = facades;
    const Result<QByteArray> bytes = ProjectFile::encode(contents, NumberFormat::c());
    QVERIFY(bytes);
    const Result<ProjectContents> back = ProjectFile::decode(bytes.value(), NumberFormat::c());
    // The message is picked by the result itself, so failure() is asked for only when there is a
    // failure.
    QVERIFY2(back, qPrintable(back ? QString() : back.failure().reason));
    QCOMPARE(back.value().facades, facades);
}

void TestLayoutJson::placementRefusals_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reason");
    // Lets a row be written in plain literals: the tag, the fragment of kGood to find, what goes
    // in its place and the whole refusal expected.
    const auto row = [](const char *tag, const char *from, const char *to, const QString &reason) {
        QTest::newRow(tag) << QByteArray(from) << QByteArray(to) << reason;
    };
    row("x a text", R"("x": 1,)", R"("x": "1",)", u"facades[0].openings[0].x: «1» — не число"_s);
    // The fragment takes its comma and space along, so what is left is still valid JSON with a y
    // and no x. The refusal is filed under x, the coordinate that is absent.
    row("y alone", R"("x": 1, )", "",
        u"facades[0].openings[0].x: у размещённого проёма нужны обе координаты, x и y"_s);
    // 5,2 + 0,9 = 6,1 m, a tenth past the wall's 6 m.
    row("past the right edge", R"("x": 4,)", R"("x": 5.2,)",
        u"facades[0].openings[1].x: проём выходит за правый край фасада: x + ширина = 6.1 м больше "
        u"ширины 6 м"_s);
    // The door now covers 1,5 to 2,4 m and the window 1 to 2,2 m; in height 0 to 2,1 meets 0,9 to
    // 2,3. The later opening in the list is refused and the earlier one named.
    row("door over the window", R"("x": 4,)", R"("x": 1.5,)",
        u"facades[0].openings[1].x: проём перекрывает окно 1"_s);
    row("above the wall", R"("y": 0.9)", R"("y": 1.7)",
        u"facades[0].openings[0].y: проём выходит за верх фасада: y + высота = 3.1 м больше 3 м"_s);
    // A count of 1 stands in several places of kGood, so the fragment runs on to the window's x to
    // hit that one.
    row("placed two", R"("count": 1, "x": 1)", R"("count": 2, "x": 1)",
        u"facades[0].openings[0].count: размещённый проём — один; для нескольких — строка на каждый"_s);
}

void TestLayoutJson::placementRefusals()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reason);
    // The unedited text has to read first; otherwise a refusal below could come from the base text
    // and not from the edit.
    QVERIFY(FacadesJson::fromJson(QJsonDocument::fromJson(kGood).array(), NumberFormat::c()));
    const QJsonDocument document = editedJson(kGood, from, to);
    const Result<QList<Facade>> read = FacadesJson::fromJson(document.array(), NumberFormat::c());
    QVERIFY(!read);
    QCOMPARE(read.failure().reason, reason);
}

void TestLayoutJson::layoutOfTheHouse()
{
    const QJsonObject layout = LayoutJson::layoutOf(house(), 3, 0.3, NumberFormat::c());
    // QJsonObject gives its keys sorted, so the list is alphabetical, and a member added to the
    // layout must be entered here.
    QCOMPARE(layout.keys(),
             (QStringList{u"bound"_s, u"facades"_s, u"fresh"_s, u"panels"_s, u"plan"_s, u"waste"_s}));
    const QJsonObject wall = layout["facades"][0].toObject();
    QCOMPARE(wall.value(u"name"_s).toString(), u"Фасад 1"_s);
    // 2,6 / 0,226 = 11,5 courses, and the cut one counts as a whole: 12.
    QCOMPARE(wall.value(u"courses"_s).toInt(), 12);
    QCOMPARE(wall.value(u"joints"_s).toArray(), QJsonArray{3.0});
    QCOMPARE(wall.value(u"upperBound"_s).toBool(), false);
    QJsonArray pieces;
    // Nine courses lie wholly below the door's top at 2,1 m and leave 0,5 m to its left. Five of
    // them, the fifth to the ninth, also lie within the window: 1 m between door and window, 2,4 m
    // to its right. The other four run 1,4 to 3 m, the joint: 1,6 m. Full 3 m pieces are the right
    // half of seven courses and the left half of three. The array is compared in order, longest
    // first.
    for (const auto &[length, count] : {std::pair{3.0, 10}, {2.4, 5}, {1.6, 4}, {1.0, 5}, {0.5, 9}})
        pieces.append(QJsonObject{{u"length"_s, length}, {u"count"_s, count}});
    QCOMPARE(wall.value(u"pieces"_s).toArray(), pieces);
    // The other wall: 4 × 1 in five courses of 3 + 1, its unplaced window run through.
    const QJsonObject other = layout["facades"][1].toObject();
    QCOMPARE(other.value(u"upperBound"_s).toBool(), true);
    QCOMPARE(other.value(u"courses"_s).toInt(), 5);

    // Every stock panel: its pieces and the offcut make the panel.
    const QJsonArray plan = layout["plan"].toArray();
    QCOMPARE(plan.size(), layout["panels"].toInt());
    for (const QJsonValue &panel : plan) {
        double sum = panel["offcut"].toDouble();
        for (const QJsonValue &piece : panel["pieces"].toArray())
            sum += piece.toDouble();
        // Sums of doubles in metres are rounded to whole millimetres before they are compared with
        // the 3 m panel.
        QCOMPARE(std::round(sum * 1000), 3000.0);
    }
    // Σ = 57 900 + 5 × 4 000 = 77 900 mm: at least 26 panels.
    QCOMPARE(layout["bound"].toInt(), 26);
    // The exact number hangs on how the pieces are packed, so it is held between the bound and the
    // count of fresh panels.
    QVERIFY(layout["panels"].toInt() >= 26 && layout["panels"].toInt() <= layout["fresh"].toInt());
    // The stock less the wall clad: 12,27 m² and 4 − 2 × 0,3 = 3,4 m².
    const double stock = layout["panels"].toInt() * 3 * 0.226;
    // With 26 panels the stock is 26 × 0,678 = 17,628 m², the waste 1,958 m², written as 1,96 and
    // 11,11 %.
    QCOMPARE(layout["waste"]["area"].toDouble(), std::round((stock - 15.67) * 100) / 100);
    QCOMPARE(layout["waste"]["percent"].toDouble(), std::round((stock - 15.67) / stock * 10000) / 100);
}

void TestLayoutJson::layoutRefused()
{
    const QJsonObject layout = LayoutJson::layoutOf(house(), 0.0001, 0.3, NumberFormat::c());
    // A refusal has the error as its sole member, so a reader can tell it from a layout by the
    // keys.
    QCOMPARE(layout.keys(), QStringList{u"error"_s});
    QCOMPARE(layout["error"].toString(),
             u"раскладка: длина панелей 0.0001 м — меньше миллиметра или не число"_s);
}

void TestLayoutJson::settingsRoundTrip()
{
    // 0.0 is a value like the others here, and 0.1 + 0.2 is a double that needs seventeen digits
    // in the text to come back as it was.
    for (const double shortest : {0.3, 0.0, 0.1 + 0.2, 12.5}) {
        const QJsonObject json = LayoutJson::settingsToJson(shortest);
        const QJsonObject back = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        const Result<double> read = LayoutJson::settingsFromJson(back);
        QVERIFY(read);
        QCOMPARE(read.value(), shortest);
    }
}

void TestLayoutJson::settingsRefusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("negative") << QByteArray(R"({"shortestPiece": -0.1})")
                              << u"\"layout\".\"shortestPiece\": не может быть меньше нуля"_s;
    QTest::newRow("a text") << QByteArray(R"({"shortestPiece": "0,3"})")
                            << u"\"layout\".\"shortestPiece\": «0,3» — не число"_s;
    // A good shortestPiece does not save the object: a member that is not known is refused by its
    // name.
    QTest::newRow("unknown member") << QByteArray(R"({"shortestPiece": 0.3, "kerf": 0.002})")
                                    << u"\"layout\".\"kerf\": неизвестное поле"_s;
    QTest::newRow("missing") << QByteArray("{}") << u"\"layout\".\"shortestPiece\": нет значения"_s;
}

void TestLayoutJson::settingsRefusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    const Result<double> read = LayoutJson::settingsFromJson(QJsonDocument::fromJson(json).object());
    QVERIFY(!read);
    QCOMPARE(read.failure().reason, reason);
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLayoutJson)
#include "tst_layoutjson.moc"
