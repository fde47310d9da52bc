#include "dxftext.h"

#include "common/filesizelimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

constexpr int kFixedLines = 938; // up to and including "ENTITIES"

// A canvas of `texts` texts and `lines` lines, each a little apart.
FormDXF canvasOf(int texts, int lines)
{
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
    qsizetype i = lines.indexOf(after);
    if (i < 0)
        return "<no " + after + ">";
    // Values sit on odd lines; step from group to group from there.
    if (i % 2 == 0)
        return "<" + after + " is a group code>";
    for (++i; i + 1 < lines.size(); i += 2) {
        if (lines[i] == code)
            return lines[i + 1];
    }
    return "<no group " + code + " after " + after + ">";
}

QByteArrayList entityLines(const QByteArray &bytes)
{
    const QByteArrayList lines = dxfLines(bytes);
    return lines.mid(entitiesStart(lines), lines.size() - entitiesStart(lines) - 4);
}

} // namespace

class TestDxfWriter : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fileOpensAndClosesAsRelease12();
    void everyGroupCodeAndIntegerIsRightAligned();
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
    void nonFiniteCoordinateWritesNothing();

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
    QCOMPARE(entitiesStart(lines), kFixedLines);
    QCOMPARE(lines.mid(kFixedLines - 4, 4), (QByteArrayList{"  0", "SECTION", "  2", "ENTITIES"}));
    QCOMPARE(lines.count("HEADER"), 1);
    QCOMPARE(lines.count("TABLES"), 1);
    QCOMPARE(lines.count("BLOCKS"), 1);
    QCOMPARE(lines.count("  9"), 134); // header variables
    QCOMPARE(lines.count("ENDSEC"), 4);
}

void TestDxfWriter::everyGroupCodeAndIntegerIsRightAligned()
{
    const QByteArrayList lines = dxfLines(dxfBytes(canvasOf(3, 3)));
    QCOMPARE(lines.size() % 2, 0);
    int integerGroups = 0;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QByteArray &code = lines[i];
        QVERIFY2(code.size() == 3, code.constData());
        bool ok = false;
        const int number = code.trimmed().toInt(&ok);
        QVERIFY2(ok && code == QByteArray::number(number).rightJustified(3), code.constData());
        const QByteArray &value = lines[i + 1];
        if ((number >= 60 && number <= 79) || (number >= 170 && number <= 178)) {
            ++integerGroups;
            QVERIFY2(value.size() == 6 && value == QByteArray::number(value.trimmed().toInt()).rightJustified(6),
                     value.constData());
        } else {
            QVERIFY2(value == value.trimmed(), value.constData()); // nothing padded
        }
    }
    QVERIFY(integerGroups > 90);
}

void TestDxfWriter::fixedPartHoldsTheDocumentedValues_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("$HANDSEED") << QByteArray("$HANDSEED") << QByteArray("  5") << QByteArray("2D8");
    QTest::newRow("$OSMODE") << QByteArray("$OSMODE") << QByteArray(" 70") << QByteArray("    39");
    QTest::newRow("$CECOLOR") << QByteArray("$CECOLOR") << QByteArray(" 62") << QByteArray("   256");
    QTest::newRow("$EXTMIN y") << QByteArray("$EXTMIN") << QByteArray(" 20") << QByteArray("-13393.81309686221");
    QTest::newRow("$EXTMAX x") << QByteArray("$EXTMAX") << QByteArray(" 10") << QByteArray("42908.390177353343");
    QTest::newRow("$TDCREATE") << QByteArray("$TDCREATE") << QByteArray(" 40") << QByteArray("2454929.691412292");
    QTest::newRow("$DIMBLK empty") << QByteArray("$DIMBLK") << QByteArray("  1") << QByteArray("");
    QTest::newRow("$MENU") << QByteArray("$MENU") << QByteArray("  1") << QByteArray(".");
    QTest::newRow("$PLIMMAX y") << QByteArray("$PLIMMAX") << QByteArray(" 20") << QByteArray("9.0");
    QTest::newRow("last variable") << QByteArray("$PSLTSCALE") << QByteArray(" 70") << QByteArray("     1");
    QTest::newRow("VPORT 72") << QByteArray("*ACTIVE") << QByteArray(" 72") << QByteArray("  1000");
    QTest::newRow("VPORT 40") << QByteArray("*ACTIVE") << QByteArray(" 40") << QByteArray("14578.65423678443");
    QTest::newRow("LTYPE 72") << QByteArray("CONTINUOUS") << QByteArray(" 72") << QByteArray("    65");
    QTest::newRow("LAYER colour") << QByteArray("LAYER") << QByteArray(" 62") << QByteArray("     7");
    QTest::newRow("STYLE font") << QByteArray("STYLE") << QByteArray("  3") << QByteArray("Arial");
    QTest::newRow("DIMSTYLE 143") << QByteArray("ISO-25") << QByteArray("143") << QByteArray("0.03937007874016");
    QTest::newRow("DIMSTYLE 171") << QByteArray("ISO-25") << QByteArray("171") << QByteArray("     3");
    QTest::newRow("model space end") << QByteArray("ENDBLK") << QByteArray("  5") << QByteArray("1B5");
    QTest::newRow("paper space end") << QByteArray("$PAPER_SPACE") << QByteArray("  5") << QByteArray("1B1");
}

void TestDxfWriter::fixedPartHoldsTheDocumentedValues()
{
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, value);
    const QByteArrayList lines = dxfLines(dxfBytes(canvasOf(1, 1)));
    QCOMPARE(valueAfter(lines.mid(0, kFixedLines), after, code), value);
}

void TestDxfWriter::handlesCountTextsThenLines_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("fileLines");
    QTest::addColumn<QByteArrayList>("handles");

    QTest::newRow("two texts, one line") << 2 << 1 << 994 << QByteArrayList{"1DE", "1DF", "1E0"};
    QTest::newRow("fullest sheet") << 89 << 27 << 2906 << QByteArrayList{"1DE", "251"};
    // Past 250 entities the counter runs on beyond the fixed $HANDSEED.
    QTest::newRow("more than 250") << 100 << 200 << 942 + 1600 + 4000 << QByteArrayList{"1DE", "309"};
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
    for (qsizetype i = entitiesStart(all); i + 3 < all.size(); i += 2) {
        if (all[i] == "  0") {
            kinds << all[i + 1];
            if (all[i + 1] != "ENDSEC") {
                QCOMPARE(all[i + 2], QByteArray("  5"));
                written << all[i + 3];
            }
        }
    }
    QCOMPARE(kinds.count("TEXT"), texts);
    QCOMPARE(kinds.count("LINE"), lines);
    QCOMPARE(kinds.indexOf("LINE"), texts); // every text before the first line
    for (qsizetype i = 0; i < written.size(); ++i)
        QCOMPARE(written[i], QByteArray::number(0x1DE + i, 16).toUpper());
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

    for (const QString &locale : {QStringLiteral("C"), QStringLiteral("ru_RU")}) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", name, qPrintable(locale)); };
        row("header caption") << locale << 100.f << 600.f << QStringLiteral("Марка")
                              << QByteArrayList{"  0", "TEXT", "  5", "1DE", "  8", "0", " 10", "100.0",
                                                " 20", "-900.0", " 30", "0.0", " 40", "300.0", "  1",
                                                "\xCC\xE0\xF0\xEA\xE0"};
        // A baseline on the X axis is 0.0, never -0.0.
        row("baseline at zero") << locale << -40.f << -300.f << QStringLiteral("x")
                                << QByteArrayList{"  0", "TEXT", "  5", "1DE", "  8", "0", " 10", "-40.0",
                                                  " 20", "0.0", " 30", "0.0", " 40", "300.0", "  1", "x"};
        row("centred half unit") << locale << 2944.5f << 13660.f << QStringLiteral("шт")
                                 << QByteArrayList{"  0", "TEXT", "  5", "1DE", "  8", "0", " 10", "2944.5",
                                                   " 20", "-13960.0", " 30", "0.0", " 40", "300.0", "  1",
                                                   "\xF8\xF2"};
        // Written exactly as the float holds it, digit for digit, never with an exponent.
        row("ten million and more") << locale << 12345678.f << 30000000000.f << QStringLiteral("Ё№")
                                    << QByteArrayList{"  0", "TEXT", "  5", "1DE", "  8", "0", " 10",
                                                      "12345678.0", " 20", "-30000001024.0", " 30", "0.0",
                                                      " 40", "300.0", "  1", "\xA8\xB9"};
        // The code page lacks ✓ and the emoji; a line break would split the group;
        // the zero-width space is left out, as the encoder does.
        row("caption outside the code page") << locale << 0.f << 0.f << QStringLiteral("Ед.✓ 😀\r\nизм.\u200B")
                                             << QByteArrayList{"  0", "TEXT", "  5", "1DE", "  8", "0",
                                                               " 10", "0.0", " 20", "-300.0", " 30", "0.0",
                                                               " 40", "300.0", "  1",
                                                               "\xC5\xE4.? ?  \xE8\xE7\xEC."};
    }
}

void TestDxfWriter::textEntity()
{
    QFETCH(QString, locale);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(QString, caption);
    QFETCH(QByteArrayList, expected);

    QLocale::setDefault(QLocale(locale));
    FormDXF canvas;
    canvas.AddText(left, top, caption);
    QCOMPARE(entityLines(dxfBytes(canvas)), expected);
}

void TestDxfWriter::lineEntity_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<float>>("ends");
    QTest::addColumn<int>("color");
    QTest::addColumn<QByteArrayList>("expected");

    for (const QString &locale : {QStringLiteral("C"), QStringLiteral("ru_RU")}) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", name, qPrintable(locale)); };
        row("top edge") << locale << QList<float>{0, 0, 18500, 0} << 1
                        << QByteArrayList{"  0", "LINE", "  5", "1DE", "  8", "0", " 62", "     1", " 10", "0.0",
                                          " 20", "0.0", " 30", "0.0", " 11", "18500.0", " 21", "0.0", " 31", "0.0"};
        row("header band") << locale << QList<float>{0, 1500, 18500, 1500} << 2
                           << QByteArrayList{"  0", "LINE", "  5", "1DE", "  8", "0", " 62", "     2", " 10", "0.0",
                                             " 20", "-1500.0", " 30", "0.0", " 11", "18500.0", " 21", "-1500.0",
                                             " 31", "0.0"};
        row("above the sheet") << locale << QList<float>{-7.25, -1960, 0, 1960} << 256
                               << QByteArrayList{"  0", "LINE", "  5", "1DE", "  8", "0", " 62", "   256", " 10",
                                                 "-7.25", " 20", "1960.0", " 30", "0.0", " 11", "0.0", " 21",
                                                 "-1960.0", " 31", "0.0"};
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
        const double width = FormDXF::measure(QString::fromUtf8(text));
        QTest::newRow(text) << 1500 + (5500 - width) / 2;
    }
    QTest::newRow("tiny") << 0.0001;
    QTest::newRow("negative") << -2345.678;
}

void TestDxfWriter::fractionsReadBackAsTheSameFloat()
{
    QFETCH(double, left);
    FormDXF canvas;
    canvas.AddText(left, 0, QStringLiteral("т"));
    const QByteArray value = entityLines(dxfBytes(canvas)).at(7);
    QVERIFY2(value.contains('.') && !value.contains('e') && !value.contains('E'), value.constData());
    bool ok = false;
    QCOMPARE(value.toFloat(&ok), canvas.Text1().first().Left);
    QVERIFY(ok);
}

void TestDxfWriter::nonFiniteCoordinateWritesNothing()
{
    FormDXF canvas;
    canvas.AddText(0, 0, QStringLiteral("т"));
    canvas.AddLine(0, 0, qQNaN(), 1, 1);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!writeDxf(canvas, buffer));
    QVERIFY(buffer.data().isEmpty());

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("a.dxf"));
    QList<Notice> notices;
    canvas.SozdanieDXF(path, [&](const Notice &n) { notices << n; });
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().icon, Notice::Icon::Stop);
    QVERIFY(!notices.first().text.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestDxfWriter::emptyPathWritesIntoTheProgramFolder()
{
    const FormDXF canvas = canvasOf(2, 1);
    const QString expected = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                      + QStringLiteral("/Чертеж.dxf"));
    QFile::remove(expected);
    QString path;
    QList<Notice> notices;
    canvas.SozdanieDXF(path, [&](const Notice &n) { notices << n; });

    QCOMPARE(path, expected);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().icon, Notice::Icon::Information);
    QCOMPARE(notices.first().caption, QStringLiteral("Облинор"));
    QCOMPARE(notices.first().text,
             QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ") + expected);
    QFile file(expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), dxfBytes(canvas));
    file.close();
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
    file.close();
    QVERIFY(writeDxfFile(canvas, path).ok());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);
    QCOMPARE(first, dxfBytes(canvas));
}

void TestDxfWriter::missingFolderCreatesNoFile()
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("нет такой папки/Чертеж.dxf"));
    QList<Notice> notices;
    canvasOf(2, 1).SozdanieDXF(path, [&](const Notice &n) { notices << n; });

    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().icon, Notice::Icon::Stop);
    QCOMPARE(notices.first().caption, QStringLiteral("Облинор"));
    // The path in Russian first, then the system's own words for the failure.
    QCOMPARE(notices.first().text, QStringLiteral("Не удалось сохранить чертёж «%1».\n%2")
                                       .arg(path, QString::fromLocal8Bit(std::strerror(ENOENT))));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestDxfWriter::failedWriteKeepsTheOldDrawing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Чертеж.dxf"));
    const QByteArray old = dxfBytes(canvasOf(1, 1));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    std::optional<Result<>> written;
    {
        const FileSizeLimit diskFull(4096); // the fixed part alone is larger
        written = writeDxfFile(canvasOf(89, 27), path);
    }
    QVERIFY(!written->ok());
    QCOMPARE(written->failure().path, path);
    QCOMPARE(written->failure().reason, QString::fromLocal8Bit(std::strerror(EFBIG)));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("Чертеж.dxf")}); // no half-written file beside it
}

QTEST_MAIN(TestDxfWriter)
#include "tst_dxfwriter.moc"
