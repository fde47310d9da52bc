// SPDX-License-Identifier: GPL-3.0-or-later
#include "dxftext.h"

#include "common/clocale.h"
#include "common/filesizelimit.h"
#include "common/systemreason.h"
#include "common/windows1251.h"
#include "report/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// The 954 lines of the reference file and the 4 lines of $DWGCODEPAGE. Tests use it both as a
// length of the fixed part and as the index of the first entity's "  0".
constexpr int kFixedLines = 958; // up to and including "ENTITIES"

// A canvas of `texts` texts and `lines` lines, each a little apart.
FormDXF canvasOf(int texts, int lines)
{
    // Text i has its top at 600 + 800 * i and line i lies at 1500 + 800 * i, with colours 1 and 2
    // in turn. Several expected values, such as the extents and the view of canvasOf(1, 1), are
    // worked out from these numbers, so a change here changes them too.
    FormDXF canvas;
    canvas.ResetOLL();
    for (int i = 0; i < texts; ++i)
        canvas.AddText(100, 600 + 800 * i, QStringLiteral("Т%1").arg(i));
    for (int i = 0; i < lines; ++i)
        canvas.AddLine(0, 1500 + 800 * i, 18500, 1500 + 800 * i, 1 + i % 2);
    return canvas;
}

// The value line of the first group with `code` after the line `after`.
QByteArray valueAfter(const QByteArrayList &lines, const QByteArray &after, const QByteArray &code)
{
    // Takes the first line equal to the name. For "LAYER" or "STYLE" that is the table's own name,
    // ahead of its records.
    qsizetype i = lines.indexOf(after);
    if (i < 0)
        return "<no " + after + ">";
    // Values sit on odd lines; step from group to group from there.
    if (i % 2 == 0)
        return "<" + after + " is a group code>";
    // The increment moves from the value line to the next group code. The search does not stop at
    // the end of a record, so a row has to name a code that the record really holds, or a later
    // record answers.
    for (++i; i + 1 < lines.size(); i += 2) {
        if (lines[i] == code)
            return lines[i + 1];
    }
    return "<no group " + code + " after " + after + ">";
}

// What a CAD program shows for a TEXT value, by the rules of the format's
// control codes: caret notation first ("^ " is a caret, "^" and another
// character a control character), then "%%" codes: "%%%" a percent sign,
// %%c, %%d and %%p symbols, %%o, %%u and %%k switches, %%nnn the character
// of that number. Every code but "%%%" comes out as "<...>" so that a test
// sees it.
QString cadTextShown(const QByteArray &value)
{
    // First pass, carets. "x^ 2" becomes "x^2", while "^J" becomes "<^J>". A caret that is the
    // last byte has no partner and is copied as it stands.
    QByteArray text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '^' && i + 1 < value.size()) {
            // The increment consumes the partner, so a space that belongs to the caret does not
            // show up in the text.
            const char next = value[++i];
            text += next == ' ' ? QByteArray("^") : "<^" + QByteArray(1, next) + ">";
        } else {
            text += value[i];
        }
    }
    // Second pass, percent codes, over the text that the first pass produced. Seven percent signs
    // in a row read as two "%%%" groups and a lone sign, which shows three.
    QByteArray shown;
    for (qsizetype i = 0; i < text.size();) {
        // A percent sign that no second one follows is ordinary text, and so is one at the very
        // end.
        if (text[i] != '%' || i + 1 == text.size() || text[i + 1] != '%') {
            shown += text[i++];
            continue;
        }
        // Two signs at the end have no code character. This has to be tested before text[i + 2] is
        // read, which would lie past the end.
        if (i + 2 == text.size()) {
            shown += "<%%>";
            break;
        }
        const char code = text[i + 2];
        if (code == '%') {
            shown += '%';
            i += 3;
        } else if (code >= '0' && code <= '9') {
            qsizetype digits = 0;
            // Takes at most three digits, and fewer when the text ends or another character comes:
            // "%%176" gives "<%%176>", and "%%12a" gives "<%%12>" followed by "a".
            while (digits < 3 && i + 2 + digits < text.size()
                   && std::isdigit(uchar(text[i + 2 + digits])))
                ++digits;
            shown += "<%%" + text.mid(i + 2, digits) + ">";
            i += 2 + digits;
        } else {
            shown += "<%%" + QByteArray(1, code) + ">";
            i += 3;
        }
    }
    // The passes work on bytes, because the code signs are plain ASCII; the Cyrillic is decoded
    // once at the end.
    return Windows1251::text(shown);
}

// The lines of the entities alone. The 4 lines cut from the end are the groups "  0", "ENDSEC" and
// "  0", "EOF".
QByteArrayList entityLines(const QByteArray &bytes)
{
    const QByteArrayList lines = dxfLines(bytes);
    return lines.mid(entitiesStart(lines), lines.size() - entitiesStart(lines) - 4);
}

} // namespace

// Nearly every test writes a canvas into memory and compares the lines; the last four go through a
// real file. Qt Test pairs a slot with the "_data" slot of the same name, so the two must be
// renamed together.
class TestDxfWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    // Tests that switch to ru_RU may return early on a failed check, so the locale is put back
    // here and not at their end.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fileOpensAndClosesAsRelease12();
    void everyGroupCodeAndIntegerIsRightAligned();
    void fixedPartIsTheReferenceLineByLine();
    void fixedPartHoldsTheDocumentedValues_data();
    void fixedPartHoldsTheDocumentedValues();
    void handlesCountTextsThenLines_data();
    void handlesCountTextsThenLines();
    void textEntity_data();
    void textEntity();
    void lineEntity_data();
    void lineEntity();
    void fractionsReadBackAsTheSameFloat_data();
    void fractionsReadBackAsTheSameFloat();
    void squeezedTextCarriesGroup41AfterItsHeight_data();
    void squeezedTextCarriesGroup41AfterItsHeight();
    void valueWithoutAFormIsRefused_data();
    void valueWithoutAFormIsRefused();
    void characterBeyondTheBasicPlaneIsRefused_data();
    void characterBeyondTheBasicPlaneIsRefused();
    void extremeRealsGetTheirRoom_data();
    void extremeRealsGetTheirRoom();
    void codeSignsInCaptionsAreWrittenLiterally_data();
    void codeSignsInCaptionsAreWrittenLiterally();

    void emptyPathWritesIntoTheProgramFolder();
    void sameCanvasTwiceGivesTheSameFile();
    void missingFolderCreatesNoFile();
    void failedWriteKeepsTheOldDrawing();
};

void TestDxfWriter::fileOpensAndClosesAsRelease12()
{
    const QByteArray bytes = dxfBytes(canvasOf(1, 1));
    QVERIFY(endsEveryLineWithCrLf(bytes));
    QVERIFY(bytes.startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
                             "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1251\r\n"));
    QVERIFY(bytes.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));

    const QByteArrayList lines = dxfLines(bytes);
    // Ties the constant to the file: the tests that cut at kFixedLines are right only while the
    // entities start exactly there.
    QCOMPARE(entitiesStart(lines), kFixedLines);
    QCOMPARE(lines.mid(kFixedLines - 4, 4), (QByteArrayList{"  0", "SECTION", "  2", "ENTITIES"}));
    QCOMPARE(lines.count("HEADER"), 1);
    QCOMPARE(lines.count("TABLES"), 1);
    QCOMPARE(lines.count("BLOCKS"), 1);
    // Counting whole lines works because a value cannot look like "  9": integers are padded to
    // six characters and other values carry no leading blanks.
    QCOMPARE(lines.count("  9"), 134); // header variables
    // One each for the header, the tables, the blocks and the entities.
    QCOMPARE(lines.count("ENDSEC"), 4);
}

void TestDxfWriter::everyGroupCodeAndIntegerIsRightAligned()
{
    const QByteArrayList lines = dxfLines(dxfBytes(canvasOf(3, 3)));
    // An odd count would mean a code without its value, and from that point on codes and values
    // would be read the wrong way round.
    QCOMPARE(lines.size() % 2, 0);
    int integerGroups = 0;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QByteArray &code = lines[i];
        QVERIFY2(code.size() == 3, code.constData());
        bool ok = false;
        const int number = code.trimmed().toInt(&ok);
        // Writing the parsed number out again and comparing catches what parsing alone lets
        // through, such as leading zeros or a code padded on the wrong side.
        QVERIFY2(ok && code == QByteArray::number(number).rightJustified(3), code.constData());
        const QByteArray &value = lines[i + 1];
        // Values of these codes are integers, right-aligned to six characters: 39 is written as
        // four blanks and "39". The size is checked as well, since rightJustified does not shorten
        // a longer number.
        if ((number >= 60 && number <= 79) || (number >= 170 && number <= 178)) {
            ++integerGroups;
            QVERIFY2(value.size() == 6
                         && value == QByteArray::number(value.trimmed().toInt()).rightJustified(6),
                     value.constData());
        } else {
            QVERIFY2(value == value.trimmed(), value.constData()); // nothing padded
        }
    }
    // Keeps the loop from passing on a file in which it met hardly any integers.
    QVERIFY(integerGroups > 90);
}

void TestDxfWriter::fixedPartIsTheReferenceLineByLine()
{
    // The reference is the release 12 header, tables and blocks as the
    // drawing's description lists them, typed out on its own; the writer
    // adds the code page right after the version. The extents and the
    // active view's centre, height and aspect are the drawing's own: the
    // reference marks them, and the extents tests check them.
    QFile file(QStringLiteral(OBLINOR_DXF_FIXED_PART));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // The reference has bare line feeds, while dxfLines has already split the written file, so the
    // two are compared without their line ends.
    QByteArrayList reference = file.readAll().split('\n');
    // Splitting a text that ends in a line feed leaves one empty element behind. Taking it off
    // also proves that the last line is complete.
    QCOMPARE(reference.takeLast(), QByteArray()); // after the last line's end
    QCOMPARE(reference.size(), 954);
    // Confirms that the version's value is at index 7, so the four lines inserted from index 8
    // come right after it. A reference with a different start would otherwise be patched in the
    // wrong place.
    QCOMPARE(reference.mid(4, 4), (QByteArrayList{"  9", "$ACADVER", "  1", "AC1009"}));
    reference.insert(8, "  9");
    reference.insert(9, "$DWGCODEPAGE");
    reference.insert(10, "  3");
    reference.insert(11, "ANSI_1251");

    const QByteArrayList written = dxfLines(dxfBytes(canvasOf(1, 1))).mid(0, kFixedLines);
    QCOMPARE(written.size(), reference.size());
    // Four numbers of the extents, x and y of each corner, and four of the view. The exact count
    // stops further lines from being marked and so dropping out of the comparison unnoticed.
    QCOMPARE(reference.count("<the drawing's own>"), 8);
    for (qsizetype i = 0; i < reference.size(); ++i)
        QVERIFY2(
            reference[i] == "<the drawing's own>" || written[i] == reference[i],
            qPrintable(QStringLiteral("line %1: \"%2\", reference \"%3\"")
                           .arg(i + 1)
                           .arg(QString::fromLatin1(written[i]), QString::fromLatin1(reference[i]))));
}

void TestDxfWriter::fixedPartHoldsTheDocumentedValues_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("value");

    // The first entity takes handle 1DE, which is 478, and 2D8 is 728, so the handles of up to 250
    // entities stay below the seed.
    QTest::newRow("$HANDSEED") << QByteArray("$HANDSEED") << QByteArray("  5") << QByteArray("2D8");
    QTest::newRow("$OSMODE") << QByteArray("$OSMODE") << QByteArray(" 70") << QByteArray("    39");
    QTest::newRow("$CECOLOR") << QByteArray("$CECOLOR") << QByteArray(" 62") << QByteArray("   256");
    // The canvas of one text "Т0" at 100, 600 (its baseline at -900, its top
    // at -600) and one line from 0, 1500 to 18500, 1500 (at -1500).
    QTest::newRow("$EXTMIN x") << QByteArray("$EXTMIN") << QByteArray(" 10") << QByteArray("0.0");
    QTest::newRow("$EXTMIN y") << QByteArray("$EXTMIN") << QByteArray(" 20") << QByteArray("-1500.0");
    QTest::newRow("$EXTMAX x") << QByteArray("$EXTMAX") << QByteArray(" 10") << QByteArray("18500.0");
    QTest::newRow("$EXTMAX y") << QByteArray("$EXTMAX") << QByteArray(" 20") << QByteArray("-600.0");
    QTest::newRow("$TDCREATE") << QByteArray("$TDCREATE") << QByteArray(" 40")
                               << QByteArray("2454929.691412292");
    // An empty string still needs its own line; leaving it out would shift every later code and
    // value by one.
    QTest::newRow("$DIMBLK empty") << QByteArray("$DIMBLK") << QByteArray("  1") << QByteArray("");
    QTest::newRow("$MENU") << QByteArray("$MENU") << QByteArray("  1") << QByteArray(".");
    QTest::newRow("$PLIMMAX y") << QByteArray("$PLIMMAX") << QByteArray(" 20") << QByteArray("9.0");
    QTest::newRow("last variable")
        << QByteArray("$PSLTSCALE") << QByteArray(" 70") << QByteArray("     1");
    QTest::newRow("VPORT 72") << QByteArray("*ACTIVE") << QByteArray(" 72") << QByteArray("  1000");
    // Half of 18500. The Y centre below is the middle of -1500 and -600.
    QTest::newRow("VPORT centre x")
        << QByteArray("*ACTIVE") << QByteArray(" 12") << QByteArray("9250.0");
    QTest::newRow("VPORT centre y")
        << QByteArray("*ACTIVE") << QByteArray(" 22") << QByteArray("-1050.0");
    // The extents are 900 high, and 1.05 * 900 = 945. The aspect is 18500 / 900 = 20.5555...,
    // written with the digits that a float needs.
    QTest::newRow("VPORT height") << QByteArray("*ACTIVE") << QByteArray(" 40") << QByteArray("945.0");
    QTest::newRow("VPORT aspect") << QByteArray("*ACTIVE") << QByteArray(" 41")
                                  << QByteArray("20.555555");
    QTest::newRow("LTYPE 72") << QByteArray("CONTINUOUS") << QByteArray(" 72") << QByteArray("    65");
    QTest::newRow("LAYER colour") << QByteArray("LAYER") << QByteArray(" 62") << QByteArray("     7");
    // This finds the table's name first, so group 70 here is the number of styles in the table and
    // not a flag of one style.
    QTest::newRow("STYLE count") << QByteArray("STYLE") << QByteArray(" 70") << QByteArray("     2");
    QTest::newRow("STANDARD font") << QByteArray("STYLE") << QByteArray("  3") << QByteArray("Arial");
    QTest::newRow("UNICODE font") << QByteArray("UNICODE") << QByteArray("  3") << QByteArray("Arial");
    QTest::newRow("UNICODE height") << QByteArray("UNICODE") << QByteArray(" 42") << QByteArray("0.2");
    QTest::newRow("DIMSTYLE 143") << QByteArray("ISO-25") << QByteArray("143")
                                  << QByteArray("0.03937007874016");
    QTest::newRow("DIMSTYLE 171") << QByteArray("ISO-25") << QByteArray("171") << QByteArray("     3");
    // The first ENDBLK in the file closes the model space block.
    QTest::newRow("model space end") << QByteArray("ENDBLK") << QByteArray("  5") << QByteArray("1B5");
    QTest::newRow("paper space end")
        << QByteArray("$PAPER_SPACE") << QByteArray("  5") << QByteArray("1B1");
}

void TestDxfWriter::fixedPartHoldsTheDocumentedValues()
{
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, value);
    const QByteArrayList lines = dxfLines(dxfBytes(canvasOf(1, 1)));
    // Cutting off the entities keeps a text or line from answering for a group that the fixed part
    // lacks.
    QCOMPARE(valueAfter(lines.mid(0, kFixedLines), after, code), value);
}

void TestDxfWriter::handlesCountTextsThenLines_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("fileLines");
    QTest::addColumn<QByteArrayList>("handles");

    QTest::newRow("two texts, one line") << 2 << 1 << 1018 << QByteArrayList{"1DE", "1DF", "1E0"};
    // 116 entities: 1DE is 478, and 478 + 115 = 593 is 251 in hexadecimal. The file has 962 + 89 *
    // 18 + 27 * 20 = 3104 lines.
    QTest::newRow("fullest sheet") << 89 << 27 << 3104 << QByteArrayList{"1DE", "251"};
    // Past 250 entities the counter runs on beyond the fixed $HANDSEED.
    QTest::newRow("more than 250") << 100 << 200 << 962 + 1800 + 4000 << QByteArrayList{"1DE", "309"};
}

void TestDxfWriter::handlesCountTextsThenLines()
{
    QFETCH(int, texts);
    QFETCH(int, lines);
    QFETCH(int, fileLines);
    QFETCH(QByteArrayList, handles);

    const QByteArrayList all = dxfLines(dxfBytes(canvasOf(texts, lines)));
    QCOMPARE(all.size(), fileLines);
    QByteArrayList written;
    QByteArrayList kinds;
    // The bound i + 3 leaves room for the handle that is read below. It lets ENDSEC through and
    // ends the loop before EOF, so kinds closes with ENDSEC.
    for (qsizetype i = entitiesStart(all); i + 3 < all.size(); i += 2) {
        if (all[i] == "  0") {
            kinds << all[i + 1];
            if (all[i + 1] != "ENDSEC") {
                // The handle has to be the group right after the entity's kind, as the next line
                // reads it by position.
                QCOMPARE(all[i + 2], QByteArray("  5"));
                written << all[i + 3];
            }
        }
    }
    QCOMPARE(kinds.count("TEXT"), texts);
    QCOMPARE(kinds.count("LINE"), lines);
    QCOMPARE(kinds.indexOf("LINE"), texts); // every text before the first line
    // Checks that the numbers run on without a gap across the change from texts to lines, in
    // capital hexadecimal digits.
    for (qsizetype i = 0; i < written.size(); ++i)
        QCOMPARE(written[i], QByteArray::number(0x1DE + i, 16).toUpper());
    // A row gives either all handles, when there are three, or the first and the last one.
    if (handles.size() == 3)
        QCOMPARE(written, handles);
    else
        QCOMPARE((QByteArrayList{written.first(), written.last()}), handles);
}

void TestDxfWriter::textEntity_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArrayList>("expected");

    // The expected bytes are the same in both locales: the decimal comma of ru_RU must not reach
    // the file.
    for (const QString &locale : {QStringLiteral("C"), QStringLiteral("ru_RU")}) {
        // Hands back the new row, so that the values can be streamed into it; the locale in the
        // name keeps the rows of the two rounds apart.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, qPrintable(locale));
        };
        // The file gives the baseline, not the top edge: 600 down plus the height of 300 is 900,
        // and upward Y makes it -900.0.
        row("header caption") << locale << 100.f << 600.f << QStringLiteral("Марка")
                              << QByteArrayList{"  0", "TEXT",   "  5", "1DE",
                                                "  8", "0",      " 10", "100.0",
                                                " 20", "-900.0", " 30", "0.0",
                                                " 40", "300.0",  "  1", "\xCC\xE0\xF0\xEA\xE0",
                                                "  7", "UNICODE"};
        // A baseline on the X axis is 0.0, never -0.0.
        row("baseline at zero") << locale << -40.f << -300.f << QStringLiteral("x")
                                << QByteArrayList{"  0", "TEXT",  "  5", "1DE", "  8", "0",
                                                  " 10", "-40.0", " 20", "0.0", " 30", "0.0",
                                                  " 40", "300.0", "  1", "x",   "  7", "UNICODE"};
        // 2944.5 is exact in binary, so one decimal is enough. The baseline is -(13660 + 300) =
        // -13960.0.
        row("centred half unit") << locale << 2944.5f << 13660.f << QStringLiteral("шт")
                                 << QByteArrayList{
                                        "  0", "TEXT",   "  5", "1DE",      "  8", "0",
                                        " 10", "2944.5", " 20", "-13960.0", " 30", "0.0",
                                        " 40", "300.0",  "  1", "\xF8\xF2", "  7", "UNICODE"};
        // Written exactly as the float holds it, digit for digit, never with an exponent.
        row("ten million and more")
            << locale << 12345678.f << 30000000000.f << QStringLiteral("Ё№")
            << QByteArrayList{"  0",      "TEXT", "  5",        "1DE",   "  8",
                              "0",        " 10",  "12345678.0", " 20",   "-30000001024.0",
                              " 30",      "0.0",  " 40",        "300.0", "  1",
                              "\xA8\xB9", "  7",  "UNICODE"};
        // The code page lacks ✓ and the minus sign; a line break would split the
        // group; the zero-width space is left out, as the encoder does.
        row("caption outside the code page")
            << locale << 0.f << 0.f << QStringLiteral("Ед.✓ \u2212\r\nизм.\u200B")
            << QByteArrayList{"  0", "TEXT",   "  5", "1DE",
                              "  8", "0",      " 10", "0.0",
                              " 20", "-300.0", " 30", "0.0",
                              " 40", "300.0",  "  1", "\xC5\xE4.\\U+2713 \\U+2212  \xE8\xE7\xEC.",
                              "  7", "UNICODE"};
    }
}

void TestDxfWriter::textEntity()
{
    QFETCH(QString, locale);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(QString, caption);
    QFETCH(QByteArrayList, expected);

    // Set before the canvas is filled, so that both the drawing and the writing run under the
    // row's locale.
    QLocale::setDefault(QLocale(locale));
    FormDXF canvas;
    canvas.AddText(left, top, caption);
    // In the row whose top is 3e10, neighbouring floats lie 2048 apart: the top is held as
    // 30000001024, and adding the height of 300 rounds back to the same number. That is why
    // -30000001024.0 is expected.
    QCOMPARE(entityLines(dxfBytes(canvas)), expected);
}

void TestDxfWriter::lineEntity_data()
{
    QTest::addColumn<QString>("locale");
    // In the order x1, y1, x2, y2, in canvas units with Y downward.
    QTest::addColumn<QList<float>>("ends");
    QTest::addColumn<int>("color");
    QTest::addColumn<QByteArrayList>("expected");

    for (const QString &locale : {QStringLiteral("C"), QStringLiteral("ru_RU")}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, qPrintable(locale));
        };
        // Y is negated on the way to the file, and a zero must come out as "0.0" without a sign.
        row("top edge") << locale << QList<float>{0, 0, 18500, 0} << 1
                        << QByteArrayList{"  0",    "LINE",    "  5", "1DE", "  8", "0",   " 62",
                                          "     1", " 10",     "0.0", " 20", "0.0", " 30", "0.0",
                                          " 11",    "18500.0", " 21", "0.0", " 31", "0.0"};
        row("header band") << locale << QList<float>{0, 1500, 18500, 1500} << 2
                           << QByteArrayList{"  0",     "LINE",    "  5",     "1DE", "  8",
                                             "0",       " 62",     "     2",  " 10", "0.0",
                                             " 20",     "-1500.0", " 30",     "0.0", " 11",
                                             "18500.0", " 21",     "-1500.0", " 31", "0.0"};
        // Points above the sheet have a negative canvas Y and so a positive one in the file. 256
        // is the highest colour that the writer accepts; 257 is refused in a test below.
        row("above the sheet") << locale << QList<float>{-7.25, -1960, 0, 1960} << 256
                               << QByteArrayList{"  0", "LINE",   "  5",     "1DE", "  8",
                                                 "0",   " 62",    "   256",  " 10", "-7.25",
                                                 " 20", "1960.0", " 30",     "0.0", " 11",
                                                 "0.0", " 21",    "-1960.0", " 31", "0.0"};
    }
}

void TestDxfWriter::lineEntity()
{
    QFETCH(QString, locale);
    QFETCH(QList<float>, ends);
    QFETCH(int, color);
    QFETCH(QByteArrayList, expected);

    QLocale::setDefault(QLocale(locale));
    FormDXF canvas;
    canvas.AddLine(ends[0], ends[1], ends[2], ends[3], color);
    QCOMPARE(entityLines(dxfBytes(canvas)), expected);
}

void TestDxfWriter::fractionsReadBackAsTheSameFloat_data()
{
    QTest::addColumn<double>("left");
    // Left edges as the centring leaves them: half a column minus half a measured width.
    for (const char *text : {"Обозначение", "Наименование", "Кол-во", "\"ВЕЛСТОН\" г.Ловатск", "0,1"}) {
        // The width comes from the running system's font measurement, so the row holds a computed
        // number and the test compares with the canvas instead of a fixed text.
        const double width = elementTextWidth(QString::fromUtf8(text));
        QTest::newRow(text) << 1500 + (5500 - width) / 2;
    }
    // Small enough that a general number format would switch to an exponent.
    QTest::newRow("tiny") << 0.0001;
    QTest::newRow("negative") << -2345.678;
}

void TestDxfWriter::fractionsReadBackAsTheSameFloat()
{
    QFETCH(double, left);
    FormDXF canvas;
    canvas.AddText(left, 0, QStringLiteral("т"));
    // Index 7 is the value of group 10: the groups 0, 5 and 8 take the first six lines, and the
    // code " 10" is at index 6.
    const QByteArray value = entityLines(dxfBytes(canvas)).at(7);
    QVERIFY2(value.contains('.') && !value.contains('e') && !value.contains('E'), value.constData());
    bool ok = false;
    // Compared with the canvas's float and not with the double of the row, which has already lost
    // digits when the element stored it.
    QCOMPARE(value.toFloat(&ok), canvas.Text1().first().Left);
    QVERIFY(ok);
}

void TestDxfWriter::squeezedTextCarriesGroup41AfterItsHeight_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<QByteArray>("written"); // empty: no group 41

    // A factor of 1 changes nothing, so the group is left out and the entity keeps its 18 lines.
    QTest::newRow("as measured") << 1.0f << QByteArray();
    QTest::newRow("half") << 0.5f << QByteArray("0.5");
    // 0.502 has no exact float. The shortest digits that read back as the same float are expected,
    // not the long expansion.
    QTest::newRow("thousandths") << 0.502f << QByteArray("0.502");
    QTest::newRow("smallest") << 0.001f << QByteArray("0.001");
    QTest::newRow("wider") << 2.0f << QByteArray("2.0");
}

void TestDxfWriter::squeezedTextCarriesGroup41AfterItsHeight()
{
    QFETCH(float, factor);
    QFETCH(QByteArray, written);

    for (const char *locale : {"C", "ru_RU"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        FormDXF canvas;
        canvas.AddText(100, 600, QStringLiteral("Марка"));
        // Set after AddText, directly on the stored element, so the test does not depend on how a
        // caption comes to be squeezed.
        canvas.lastText().WidthFactor = factor;
        QByteArrayList expected{"  0",   "TEXT", "  5",    "1DE", "  8", "0",   " 10",
                                "100.0", " 20",  "-900.0", " 30", "0.0", " 40", "300.0"};
        // The order counts: the factor stands between the height and the caption.
        if (!written.isEmpty())
            expected << " 41" << written;
        expected << "  1"
                 << "\xCC\xE0\xF0\xEA\xE0"
                 << "  7"
                 << "UNICODE";
        QCOMPARE(entityLines(dxfBytes(canvas)), expected);
    }
}

void TestDxfWriter::valueWithoutAFormIsRefused_data()
{
    // One double column serves all five cases; the test converts it to float or to qint32 as the
    // case needs.
    QTest::addColumn<int>("what"); // 0: text left, 1: text top, 2: factor, 3: line end, 4: colour
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("said"); // in the reason

    const double inf = qInf();
    QTest::newRow("left NaN") << 0 << qQNaN() << QStringLiteral("«т»");
    QTest::newRow("top infinite") << 1 << -inf << QStringLiteral("«т»");
    QTest::newRow("factor zero") << 2 << 0.0 << QStringLiteral("коэффициент ширины");
    QTest::newRow("factor negative") << 2 << -0.5 << QStringLiteral("коэффициент ширины");
    QTest::newRow("factor NaN") << 2 << qQNaN() << QStringLiteral("коэффициент ширины");
    QTest::newRow("factor infinite") << 2 << inf << QStringLiteral("коэффициент ширины");
    QTest::newRow("line end infinite") << 3 << inf << QStringLiteral("координата линии");
    QTest::newRow("line end NaN") << 3 << qQNaN() << QStringLiteral("координата линии");
    QTest::newRow("colour below the table") << 4 << -1.0 << QStringLiteral("Цвет линии -1");
    QTest::newRow("colour above the table") << 4 << 257.0 << QStringLiteral("Цвет линии 257");
    // The lowest qint32. A double holds it exactly, so the conversion in the test gives the same
    // number.
    QTest::newRow("colour far out") << 4 << -2147483648.0 << QStringLiteral("Цвет линии -2147483648");
}

void TestDxfWriter::valueWithoutAFormIsRefused()
{
    QFETCH(int, what);
    QFETCH(double, value);
    QFETCH(QString, said);

    // Good entities stand ahead of the bad one. A writer that checked each entity only as it wrote
    // it would already have sent something to the buffer by then, and the check for an empty
    // buffer would show it.
    FormDXF canvas = canvasOf(3, 3);
    canvas.AddText(0, 0, QStringLiteral("т"));
    canvas.AddLine(0, 0, 1, 1, 1);
    TextElement &text = canvas.lastText();
    // Cases 0 to 2 spoil the last text, cases 3 and 4 add one more line. The line and text added
    // above are valid, so the single changed value is the cause of the refusal.
    switch (what) {
    case 0: text.Left = float(value); break;
    case 1: text.Top = float(value); break;
    case 2: text.WidthFactor = float(value); break;
    case 3: canvas.AddLine(0, 0, value, 1, 1); break;
    case 4: canvas.AddLine(0, 0, 1, 1, qint32(value)); break;
    }

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Result<> written = writeDxf(canvas, buffer);
    QVERIFY(!written.ok());
    // Case is ignored because the phrase may open the sentence with a capital letter.
    QVERIFY2(written.failure().reason.contains(said, Qt::CaseInsensitive),
             qPrintable(written.failure().reason));
    QVERIFY(buffer.data().isEmpty()); // nothing at all, not a file cut short

    // Through the file: refused before anything is created, and the user is told.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dxf"));
    // Takes the same canvas along the path that the user's command takes: the result of the save
    // is turned into the message to be shown.
    const QList<Notice> notices{Report::drawingNotice(canvas.SozdanieDXF(path))};
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().icon, Notice::Icon::Stop);
    // The message carries the path and then the very reason that writeDxf gave for the buffer, so
    // the two ways of writing must agree.
    QCOMPARE(notices.first().text, QStringLiteral("Не удалось сохранить чертёж «%1».\n%2")
                                       .arg(QDir::toNativeSeparators(path), written.failure().reason));
    // Neither the drawing nor a temporary file may remain in the folder.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestDxfWriter::characterBeyondTheBasicPlaneIsRefused_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("said"); // in the reason
    // In the QString this character is two surrogates. The reason has to name the joined code
    // point, U+1F600, and not its halves.
    QTest::newRow("emoji") << QString::fromUcs4(U"83 \U0001F600") << QStringLiteral("U+1F600");
    QTest::newRow("highest code point")
        << QString::fromUcs4(U"\U0010FFFF") << QStringLiteral("U+10FFFF");
    // Half a pair stands for no character, so it is refused as well and named by its own number.
    QTest::newRow("lone high surrogate")
        << QStringLiteral("83 ") + QChar(0xD83D) << QStringLiteral("U+D83D");
    QTest::newRow("lone low surrogate")
        << QChar(0xDE00) + QStringLiteral("83") << QStringLiteral("U+DE00");
    // A low surrogate followed by a high one is no pair. The first of the two is the one reported.
    QTest::newRow("pair the wrong way round")
        << QString(QChar(0xDE00)) + QChar(0xD83D) << QStringLiteral("U+DE00");
}

void TestDxfWriter::characterBeyondTheBasicPlaneIsRefused()
{
    // No \U+XXXX can carry it, and a "?" in its place would pass a changed
    // table off as the one shown.
    QFETCH(QString, caption);
    QFETCH(QString, said);
    FormDXF canvas = canvasOf(3, 3);
    canvas.AddText(0, 0, caption);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Result<> written = writeDxf(canvas, buffer);
    QVERIFY(!written.ok());
    QVERIFY2(written.failure().reason.contains(said), qPrintable(written.failure().reason));
    // The caption is quoted in full, so that the user can find the cell in the table.
    QVERIFY2(written.failure().reason.contains(QStringLiteral("«") + caption + QStringLiteral("»")),
             qPrintable(written.failure().reason));
    QVERIFY(buffer.data().isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dxf"));
    QVERIFY(!writeDxfFile(canvas, path).ok());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestDxfWriter::extremeRealsGetTheirRoom_data()
{
    QTest::addColumn<float>("value");
    // The longest fixed forms: the smallest magnitudes with the most digits.
    QTest::newRow("smallest denormal") << std::numeric_limits<float>::denorm_min();
    QTest::newRow("smallest denormal, negative") << -std::numeric_limits<float>::denorm_min();
    QTest::newRow("smallest normal, negative") << -std::numeric_limits<float>::min();
    // The neighbour of the smallest normal float on the side of zero, which is the largest
    // denormal.
    QTest::newRow("nine digits below the normals")
        << -std::nextafter(std::numeric_limits<float>::min(), 0.0f);
    QTest::newRow("largest, negative") << -std::numeric_limits<float>::max();
    // Above 2^24 floats hold even whole numbers only, so this is the first one after 16777216.
    QTest::newRow("2^24 + 2") << 16777218.0f;
    QTest::newRow("negative zero") << -0.0f;
}

void TestDxfWriter::extremeRealsGetTheirRoom()
{
    QFETCH(float, value);
    FormDXF canvas;
    canvas.AddText(value, value, QStringLiteral("т"));
    // A factor must be above zero, so the negative values are used by magnitude. Both zeros fall
    // back to 1, which writes no group 41.
    canvas.lastText().WidthFactor = std::abs(value) > 0 ? std::abs(value) : 1.0f;
    canvas.AddLine(value, value, value, value, 1);
    const QByteArray bytes = dxfBytes(canvas);
    QVERIFY(endsEveryLineWithCrLf(bytes));
    QVERIFY(!bytes.contains('\0'));
    const QByteArrayList lines = entityLines(bytes);
    int reals = 0;
    // Group 20 means a baseline in a text and an end point in a line, so the loop has to know
    // which entity it is in.
    bool inLine = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        if (code == 0)
            inLine = lines[i + 1] == "LINE";
        // Leaves out the groups whose values do not come from the row, such as the zero Z
        // coordinates and the height.
        if (code != 10 && code != 11 && code != 20 && code != 21 && code != 41)
            continue;
        ++reals;
        const QByteArray &text = lines[i + 1];
        QVERIFY2(text.contains('.') && !text.contains('e') && !text.contains('E'), text.constData());
        bool ok = false;
        const float read = text.toFloat(&ok);
        QVERIFY2(ok, text.constData());
        // The sum with 300 is done in float, as rounding decides the result: for the smallest
        // values it is exactly 300, and for the largest the 300 disappears.
        const float expected = code == 20   ? (inLine ? -value : -(value + 300.0f))
                               : code == 21 ? -value
                               : code == 41 ? canvas.Text1().first().WidthFactor
                                            : value;
        QCOMPARE(read, expected);
    }
    // Three in the text (10, 20, 41) and four in the line (10, 20, 11, 21). With a value of zero
    // the text has no group 41, which leaves six.
    QCOMPARE(reals, std::abs(value) > 0 ? 7 : 6);
}

void TestDxfWriter::codeSignsInCaptionsAreWrittenLiterally_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("written");

    // A lone "%" is no code; one that another "%" follows is "%%%", the literal percent sign.
    QTest::newRow("lone percent") << QStringLiteral("5%") << QByteArray("5%");
    QTest::newRow("percent before a letter") << QStringLiteral("%d") << QByteArray("%d");
    // The first sign has another behind it and becomes three; the second is followed by "d" and
    // stays single, which makes four.
    QTest::newRow("degree code") << QStringLiteral("%%d") << QByteArray("%%%%d");
    // Two signs with a follower give three each and the last one stays single: 3 + 3 + 1 = 7.
    QTest::newRow("three in a row") << QStringLiteral("a%%%b") << QByteArray("a%%%%%%%b");
    QTest::newRow("two runs") << QStringLiteral("%%p %c %%") << QByteArray("%%%%p %c %%%%");
    QTest::newRow("character code") << QStringLiteral("%%176") << QByteArray("%%%%176");
    // A dropped character must not join two percent signs into a code.
    QTest::newRow("joined across a dropped character")
        << QStringLiteral("%\u200B%u") << QByteArray("%%%%u");
    // Caret notation: "^" followed by a space is the caret itself.
    QTest::newRow("caret") << QStringLiteral("x^2") << QByteArray("x^ 2");
    QTest::newRow("caret at the end") << QStringLiteral("^") << QByteArray("^ ");
    // The first space belongs to the caret's code and the second is the caption's own, so both
    // must be written.
    QTest::newRow("caret before a space") << QStringLiteral("^ J") << QByteArray("^  J");
    // The two escapes do not disturb each other: the caret gets its space, and the pair of signs
    // becomes four.
    QTest::newRow("caret and percent") << QStringLiteral("^%%") << QByteArray("^ %%%%");
    QTest::newRow("Cyrillic untouched") << QStringLiteral("Ед.") << QByteArray("\xC5\xE4.");
}

void TestDxfWriter::codeSignsInCaptionsAreWrittenLiterally()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, written);

    // Checks the conversion by itself first, so a failure here is told apart from one in the
    // entity below.
    QCOMPARE(dxfCaption(caption), written);
    // Read back by the rules of the R12 TEXT entity, the caption is there as it was.
    QCOMPARE(cadTextShown(written), QString(caption).remove(QChar(0x200B)));
    FormDXF canvas;
    canvas.AddText(0, 0, caption);
    // Skips the seven groups from the kind to the height, 14 lines, and leaves the caption and the
    // style.
    QCOMPARE(entityLines(dxfBytes(canvas)).mid(14), (QByteArrayList{"  1", written, "  7", "UNICODE"}));
    // Measured as the reader shows it: the caption, not its codes.
    QCOMPARE(canvas.lastText().Width(), elementTextWidth(caption));
}

void TestDxfWriter::emptyPathWritesIntoTheProgramFolder()
{
    const FormDXF canvas = canvasOf(2, 1);
    const QString expected = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                      + QStringLiteral("/Чертеж.dxf"));
    // A drawing left by an earlier run would otherwise make the checks below pass without anything
    // being written.
    QFile::remove(expected);
    const Result<Saved> written = canvas.SozdanieDXF(QString());
    const QList<Notice> notices{Report::drawingNotice(written)};

    QCOMPARE(written.value().path, expected);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().icon, Notice::Icon::Information);
    QCOMPARE(notices.first().caption, QStringLiteral("Облинор"));
    QCOMPARE(notices.first().text,
             QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ") + expected);
    QFile file(expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must hold the same bytes as the drawing written into memory, so the tests that use
    // a buffer speak for the file too.
    QCOMPARE(file.readAll(), dxfBytes(canvas));
    file.close();
    // Takes the drawing out of the program's folder again, and the check reports it when that
    // fails.
    QVERIFY(file.remove());
}

void TestDxfWriter::sameCanvasTwiceGivesTheSameFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twice.dxf"));
    const FormDXF canvas = canvasOf(89, 27);
    QVERIFY(writeDxfFile(canvas, path).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    // An open QFile cannot be opened a second time, so it is closed before the file is written and
    // read again.
    file.close();
    // The second write meets an existing file, which it must replace and not extend.
    QVERIFY(writeDxfFile(canvas, path).ok());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);
    QCOMPARE(first, dxfBytes(canvas));
}

void TestDxfWriter::missingFolderCreatesNoFile()
{
    QTemporaryDir dir;
    // The folder is missing, not just the file, so this also shows that the writer does not create
    // folders on its own.
    const QString path = dir.filePath(QStringLiteral("нет такой папки/Чертеж.dxf"));
    const QList<Notice> notices{Report::drawingNotice(canvasOf(2, 1).SozdanieDXF(path))};

    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().icon, Notice::Icon::Stop);
    QCOMPARE(notices.first().caption, QStringLiteral("Облинор"));
    // The path in Russian first, then the system's own words for the failure.
    QCOMPARE(notices.first().text,
             QStringLiteral("Не удалось сохранить чертёж «%1».\n%2")
                 .arg(QDir::toNativeSeparators(path),
                      SystemReason::text(QStringLiteral("Нет такого файла или папки"),
                                         SystemReason::PathNotFound)));
    // The missing folder must not have appeared either.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestDxfWriter::failedWriteKeepsTheOldDrawing()
{
    // The test needs a way to make a write fail halfway; where the system offers none it is
    // skipped.
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Чертеж.dxf"));
    // A complete, smaller drawing, so the comparison at the end can tell it from any part of the
    // new one.
    const QByteArray old = dxfBytes(canvasOf(1, 1));
    {
        // The block closes the file, and with that flushes the old drawing to disk, before the
        // limit takes hold.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    // Declared outside the block, because the result is examined after the limit has gone.
    std::optional<Result<Saved>> written;
    {
        // The limit lasts as long as this object. It ends with the block, so reading the file and
        // listing the folder below are not affected by it.
        const FileSizeLimit diskFull(4096); // the fixed part alone is larger
        written = writeDxfFile(canvasOf(89, 27), path);
    }
    QVERIFY(!written->ok());
    QCOMPARE(written->failure().path, path);
    QCOMPARE(written->failure().reason, QStringLiteral("файл слишком велик"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Holds only if the new drawing does not touch the old file until it has been written in full.
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("Чертеж.dxf")}); // no half-written file beside it
}

QTEST_MAIN(TestDxfWriter)
#include "tst_dxfwriter.moc"
