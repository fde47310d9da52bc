// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clocale.h"
#include "common/facadecases.h"
#include "common/jsonedit.h"
#include "common/numberformats.h"
#include "io/facadesjson.h"
#include "io/projectfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the list behind the writing, round-trip and derived-input tests, with a gabled front and
// a plain rectangle. The second facade leaves its shape and gable at the defaults of Facade, and
// writesTheIssuesForm expects that to come out as "rectangle" with no gable. Changing a size here
// changes the numbers in derivedInputsAreTheShownNumbers as well.
QList<Facade> sample()
{
    Facade front = FacadeCases::gableWall(u"Фасад 1"_s, 1, true);
    front.openings[1].atBase = false; // a balcony door
    Facade side;
    side.name = u"Боковой «левый»"_s;
    side.count = 2;
    side.width = 0.1 + 0.2; // 0.30000000000000004: every bit of a double comes back
    side.height = 2.7;
    side.corners = 0.5;
    side.insideCorners = 1.5;
    return {front, side};
}

// Goes through the text parser, so a test sees the value a real file would give. Malformed JSON
// makes a null document, whose object is empty, and the result is then an undefined value and not
// a crash. The reader under test is left to refuse it.
QJsonValue parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().value(u"facades"_s);
}

// Doubles are compared with != and no tolerance, because a round trip through JSON has to return
// the same bits. The comparison goes member by member, so a new member of Facade or Opening stays
// unchecked by the round trip until it is added here.
bool same(const QList<Facade> &a, const QList<Facade> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Facade &x = a[i], &y = b[i];
        if (x.name != y.name || x.count != y.count || x.shape != y.shape || x.width != y.width
            || x.height != y.height || x.gable != y.gable || x.corners != y.corners
            || x.insideCorners != y.insideCorners || x.openings.size() != y.openings.size())
            return false;
        for (qsizetype j = 0; j < x.openings.size(); ++j) {
            const Opening &p = x.openings[j], &q = y.openings[j];
            if (p.kind != q.kind || p.width != q.width || p.height != q.height || p.count != q.count
                || p.atBase != q.atBase)
                return false;
        }
    }
    return true;
}

// The refusal rows edit this text by exact fragments, spaces and line breaks included, so
// reformatting it breaks their matches. The first facade has an empty list of openings and the
// second does not, which lets a row tell the two apart. Neither has insideCorners:
// readsAWrittenFile relies on that for its notice.
const QByteArray kGood = R"({"facades": [
  {"name": "Фасад 1", "count": 1, "shape": "rectangle", "width": 10, "height": 3, "corners": 1,
   "openings": []},
  {"name": "Фасад 2", "count": 2, "shape": "gable", "width": 6, "height": 3, "gable": 2, "corners": 1,
   "openings": [{"kind": "window", "width": 1.2, "height": 1.4, "count": 1},
                {"kind": "door", "width": 0.9, "height": 2.1, "count": 1}]}]})";

} // namespace

// sample() feeds the tests that start from structures, kGood those that start from text, and the
// last test brings a whole project file of its own. Refusals and notices are compared word for
// word, so a reworded message in the reader has to be reworded here too.
class TestFacadesJson : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other slots, and a check that fails here keeps them from running
    // at all.
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    void writesTheIssuesForm();
    void readsBackWhatItWrote_data();
    void readsBackWhatItWrote();
    void readsAWrittenFile();
    void refusals_data();
    void refusals();
    void derivedInputsAreTheShownNumbers();
    void projectFileSaysItsCornersAreOutsideOnes();
};

// Checks the written form itself, which a round trip cannot: a member misnamed alike by writer and
// reader would still come back whole.
void TestFacadesJson::writesTheIssuesForm()
{
    const QJsonArray array = FacadesJson::toJson(sample());
    QCOMPARE(array.size(), 2);
    const QJsonObject front = array[0].toObject();
    // QJsonObject returns its keys sorted, so the expected names stand in alphabetical order
    // whatever the order of writing. The whole list is compared, and an extra member fails as
    // surely as a missing one.
    QCOMPARE(front.keys(),
             (QStringList{u"corners"_s, u"count"_s, u"gable"_s, u"height"_s, u"insideCorners"_s,
                          u"name"_s, u"openings"_s, u"shape"_s, u"width"_s}));
    QCOMPARE(front[u"shape"_s].toString(), u"gable"_s);
    // The width has to be a JSON number and not a text such as "10,5", which would depend on a
    // locale.
    QVERIFY(front[u"width"_s].isDouble());
    QCOMPARE(front[u"insideCorners"_s].toDouble(), 0.0); // written though 0
    const QJsonArray openings = front[u"openings"_s].toArray();
    QCOMPARE(openings[1].toObject()[u"kind"_s].toString(), u"door"_s);
    QCOMPARE(openings[1].toObject()[u"atBase"_s], QJsonValue(false));
    QVERIFY(!openings[0].toObject().contains(u"atBase"_s)); // a window has none
    QCOMPARE(array[1].toObject()[u"insideCorners"_s].toDouble(), 1.5);
    const QJsonObject side = array[1].toObject();
    // Only the gabled facade carries the member. Writing a 0 here would not do, since the reader
    // refuses a gable on a rectangle.
    QVERIFY(!side.contains(u"gable"_s)); // a rectangle has none
    QCOMPARE(side[u"shape"_s].toString(), u"rectangle"_s);
    QCOMPARE(side[u"count"_s].toInt(), 2);
}

// One locale writes a decimal point and the other a decimal comma. Both rows expect the same list,
// so the format handed to the reader must not touch the values.
void TestFacadesJson::readsBackWhatItWrote_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << u"en_US"_s;
    QTest::newRow("ru_RU") << u"ru_RU"_s;
}

void TestFacadesJson::readsBackWhatItWrote()
{
    QFETCH(QString, locale);
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{u"facades"_s, FacadesJson::toJson(sample())}}).toJson();
    const Result<QList<Facade>> read = FacadesJson::fromJson(parsed(bytes), Formats::named(locale));
    // QVERIFY2 evaluates its message even when the check passes, so the condition is asked again
    // to keep failure() from being called on a good result.
    QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.failure().reason));
    QVERIFY(same(read.value(), sample()));
}

// Follows one list through two readings: from text without insideCorners, then from what toJson
// makes of the result. The first must give a notice and the second none.
void TestFacadesJson::readsAWrittenFile()
{
    // Saved before inside corners: read as outside ones, and said once.
    QStringList notices;
    const Result<QList<Facade>> read = FacadesJson::fromJson(parsed(kGood), NumberFormat::c(),
                                                             &notices);
    QVERIFY(read.ok());
    // Two facades lack the member, yet the list holds exactly one notice: it is given for the list
    // and not for each facade.
    QCOMPARE(notices, QStringList{u"углы проекта считаются внешними: внутренние углы не указаны"_s});
    QCOMPARE(read.value()[0].corners, 1.0);
    QCOMPARE(read.value()[0].insideCorners, 0.0);
    QVERIFY(read.value()[1].openings[1].atBase); // a door stands on the base
    // Emptied so that the next check speaks of the second reading alone.
    notices.clear();
    QVERIFY(FacadesJson::fromJson(FacadesJson::toJson(read.value()), NumberFormat::c(), &notices).ok());
    QVERIFY(notices.isEmpty()); // saved again, it has them
    QCOMPARE(read.value().size(), 2);
    QCOMPARE(read.value()[1].gable, 2.0);
    QCOMPARE(read.value()[1].openings[1].kind, Opening::Kind::Door);
    QVERIFY(FacadesJson::fromJson(QJsonArray(), NumberFormat::c()).ok()); // none is a list too
    // An empty object is not taken for an empty list, though neither holds a facade.
    const Result<QList<Facade>> object = FacadesJson::fromJson(QJsonObject(), NumberFormat::c());
    QVERIFY(!object.ok());
    QCOMPARE(object.failure().reason, u"facades: объект — не список"_s);
}

// Each row replaces one fragment of kGood and names the reason the reader must give, with the path
// to the value. Indexes in the path count from 0, so facades[1] is the gabled one.
void TestFacadesJson::refusals_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reason");

    const auto row = [](const char *tag, const char *from, const char *to, const QString &reason) {
        QTest::newRow(tag) << QByteArray(from) << QByteArray(to) << reason;
    };
    row("opening width 0", R"("width": 1.2)", R"("width": 0)",
        u"facades[1].openings[0].width: должна быть больше нуля"_s);
    row("opening width a text", R"("width": 1.2)", R"("width": "1,2")",
        u"facades[1].openings[0].width: «1,2» — не число"_s);
    row("opening wider than its wall", R"("width": 1.2)", R"("width": 6.5)",
        u"facades[1].openings[0].width: 6.5 м больше ширины фасада 6 м"_s);
    // The limit for a height is the wall and gable together: 5.5 is over 3 + 2 = 5, while a door
    // of 4 m would pass this check.
    row("door higher than the gable's top", R"("height": 2.1)", R"("height": 5.5)",
        u"facades[1].openings[1].height: 5.5 м больше высоты фасада с фронтоном 3 + 2 м"_s);
    row("unknown kind", R"("kind": "door")", R"("kind": "gate")",
        u"facades[1].openings[1].kind: «gate» — не одно из: window, door"_s);
    row("count a fraction", R"("count": 2)", R"("count": 1.5)",
        u"facades[1].count: 1.5 — не целое число от 1 и больше"_s);
    row("count 0", R"("count": 2)", R"("count": 0)",
        u"facades[1].count: 0 — не целое число от 1 и больше"_s);
    // The comma and space go with the member, so the text stays valid JSON and it is the facade
    // reader that refuses, not the parser.
    row("gable missing", R"("gable": 2, )", "",
        u"facades[1].gable: нет значения у фасада с фронтоном"_s);
    row("gable on a rectangle", R"("width": 10, )", R"("width": 10, "gable": 1, )",
        u"facades[0].gable: у прямоугольного фасада фронтона нет"_s);
    // "corners": 1 stands in both facades, so the fragment runs on to the empty list of openings,
    // which only the first has.
    row("unknown member", R"("corners": 1,
   "openings": [])",
        R"("corners": 1, "colour": "red",
   "openings": [])",
        u"facades[0].colour: неизвестное поле"_s);
    row("member missing", R"("corners": 1,
   "openings": [])",
        R"("openings": [])", u"facades[0].corners: нет значения"_s);
    row("name not a text", R"("name": "Фасад 1")", R"("name": 1)", u"facades[0].name: 1 — не текст"_s);
    row("negative corners", R"("corners": 1,
   "openings": [])",
        R"("corners": -1,
   "openings": [])",
        u"facades[0].corners: не может быть меньше нуля"_s);
    row("inside corners below 0", R"("corners": 1,
   "openings": [])",
        R"("corners": 1, "insideCorners": -0.5,
   "openings": [])",
        u"facades[0].insideCorners: не может быть меньше нуля"_s);
    // 1e40 is still a finite double, so it reaches the reader as an ordinary number and has to be
    // stopped by the bound.
    row("inside corners beyond the bound", R"("corners": 1,
   "openings": [])",
        R"("corners": 1, "insideCorners": 1e40,
   "openings": [])",
        u"facades[0].insideCorners: больше 1000000"_s);
    row("corners beyond the bound", R"("corners": 1,
   "openings": [])",
        R"("corners": 1e40,
   "openings": [])",
        u"facades[0].corners: больше 1000000"_s);
    // Both openings end in "count": 1}, so the fragment reaches into the door's line to pin the
    // edit to the window.
    row("atBase on a window", R"("count": 1},
                {"kind": "door")",
        R"("count": 1, "atBase": false},
                {"kind": "door")",
        u"facades[1].openings[0].atBase: у окна его нет: только у двери"_s);
    row("atBase not a truth value", R"("height": 2.1, "count": 1})",
        R"("height": 2.1, "count": 1, "atBase": "нет"})",
        u"facades[1].openings[1].atBase: «нет» — не true и не false"_s);
    // The window passes the simpler limits, 5 m under the wall's 6 m and 4.5 m under the top at 5
    // m. Only the slope stops it: 1.5 m up a gable of 2 m, a quarter of the width is left, 6 ×
    // 0.25 = 1.5 m.
    row("gable window beyond the outline", R"("width": 1.2, "height": 1.4)",
        R"("width": 5, "height": 4.5)",
        u"facades[1].openings[0].width: 5 м — шире фронтона на высоте 4.5 м: там он 1.5 м "
        "(6 × (1 − (4.5 − 3) / 2))"_s);
    row("openings not a list", R"("openings": [])", R"("openings": {})",
        u"facades[0].openings: объект — не список"_s);
    // The 7 is put in front of the good window, so the reason must name index 0 and not the object
    // after it.
    row("an opening not an object", R"([{"kind": "window")", R"([7, {"kind": "window")",
        u"facades[1].openings[0]: 7 — не объект"_s);
}

void TestFacadesJson::refusals()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reason);
    const QJsonDocument document = editedJson(kGood, from, to);
    const Result<QList<Facade>> read = FacadesJson::fromJson(document.object().value(u"facades"_s),
                                                             NumberFormat::c());
    QVERIFY(!read.ok());
    QCOMPARE(read.failure().reason, reason);
    // The reader was given a value and no file, so it has no path to report; the place is in the
    // reason.
    QVERIFY(read.failure().path.isEmpty());
}

void TestFacadesJson::derivedInputsAreTheShownNumbers()
{
    QLocale::setDefault(QLocale(u"ru_RU"_s));
    const QJsonArray array = FacadesJson::derivedInputsJson(sample(), 0.1, 3);
    // Put back before the first check: a failed QCOMPARE leaves the function at once, and the
    // tests after it would run with Russian as the default.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(array.size(), 2);
    const QJsonObject front = array[0].toObject();
    QCOMPARE(front[u"name"_s].toString(), u"Фасад 1"_s);
    QCOMPARE(front[u"count"_s].toInt(), 1);
    const QJsonObject inputs = front[u"inputs"_s].toObject();
    // 42,525 − 3,36 − 1,89; the mean height 4,05 exactly, not 42.525 / 10.5 in doubles.
    QCOMPARE(inputs[u"FacadeArea"_s].toDouble(), 37.275);
    QCOMPARE(inputs[u"FinishHeight"_s].toDouble(), 4.05);
    QCOMPARE(inputs[u"WindowPerimeter"_s].toDouble(), 10.4);
    QCOMPARE(inputs[u"CornerCount"_s].toDouble(), 1.0);
    // The thickness and the panel length are the two arguments of the call, passed on unchanged.
    QCOMPARE(inputs[u"InsulationThickness"_s].toDouble(), 0.1);
    QCOMPARE(inputs[u"PanelLength"_s].toDouble(), 3.0);
    // 0.30000000000000004 × 2,7 shown with 15 digits: 0,81.
    QCOMPARE(array[1].toObject()[u"inputs"_s].toObject()[u"FacadeArea"_s].toDouble(), 0.81);
    // The count stands beside the inputs and is not multiplied into them: the area above is 0.81
    // for one facade, not 1.62 for two.
    QCOMPARE(array[1].toObject()[u"count"_s].toInt(), 2);
}

// Takes the notice through ProjectFile, from a whole file to a saved one and back, where
// readsAWrittenFile calls the facade reader directly.
void TestFacadesJson::projectFileSaysItsCornersAreOutsideOnes()
{
    const QByteArray old = R"({"format": "oblinor-project", "version": 1,
        "inputs": {"FacadeArea": 56, "InsulationThickness": 0.1, "CornerCount": 2,
                   "FinishHeight": 3, "WindowPerimeter": 5.5, "PanelLength": 3},
        "source": "facades", "facades": [
  {"name": "Фасад 1", "count": 2, "shape": "rectangle", "width": 10, "height": 3, "corners": 2,
   "openings": []}]})";
    QStringList notices;
    const Result<ProjectContents> read = ProjectFile::decode(old, NumberFormat::c(), &notices);
    QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.failure().reason));
    QCOMPARE(notices, QStringList{FacadesJson::outsideCornersNotice()});
    QCOMPARE(read.value().facades[0].insideCorners, 0.0);
    // Saved, it names them, and opened again it has nothing to say.
    const Result<QByteArray> saved = ProjectFile::encode(read.value(), NumberFormat::c());
    QVERIFY(saved.ok());
    QVERIFY(saved.value().contains("\"insideCorners\""));
    notices.clear();
    const Result<ProjectContents> again = ProjectFile::decode(saved.value(), NumberFormat::c(),
                                                              &notices);
    QVERIFY(again.ok());
    QVERIFY(notices.isEmpty());
    // Uses the equality of Facade itself, not same().
    QCOMPARE(again.value().facades, read.value().facades);
    // A file refused tells nothing besides why.
    notices.clear();
    QByteArray broken = old;
    // The text still lacks insideCorners, so the notice would be due if the file were accepted.
    // The unknown member makes decode refuse it, and the list has to stay empty.
    broken.replace("\"version\": 1", "\"version\": 1, \"colour\": 1");
    QVERIFY(!ProjectFile::decode(broken, NumberFormat::c(), &notices).ok());
    QVERIFY(notices.isEmpty());
}

// This main makes a QCoreApplication, so the test needs no display. The moc output is included
// after it because a class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFacadesJson)
#include "tst_facadesjson.moc"
