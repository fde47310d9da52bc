// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clocale.h"
#include "common/fifo.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/fulldisk.h"
#include "common/windows1251.h"
#include "io/filename.h"
#include "io/inputfile.h"
#include "spec/catalogue.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {
QByteArray cp1251(const QString &text) { return Windows1251::bytes(text); }

// Gives `good` bytes, then fails as a disk with a bad sector does.
class FailingRead : public QIODevice
{
public:
    // Holds its own copy of the bytes and opens itself, so a test can hand it straight to
    // readLines.
    explicit FailingRead(QByteArray good)
        : m_good(std::move(good))
    {
        // Unbuffered, so QIODevice does not read ahead into a buffer of its own and the error
        // comes when the reader asks for more than the good bytes.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    // Hands out what is left, up to the size asked for, and fails on the next call. The result is
    // -1 and not 0, since 0 would mean only that nothing is there now, and a reader could take
    // that for the end of the file.
    qint64 readData(char *data, qint64 size) override
    {
        if (m_good.isEmpty()) {
            // The English wording matters: failingReadRefusesTheFile expects it back in Russian,
            // except on Windows, where it must come through as it is.
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 taken = std::min<qint64>(size, m_good.size());
        std::memcpy(data, m_good.constData(), size_t(taken));
        m_good.remove(0, taken);
        return taken;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    // A sequential device has no size or position to tell how much is left, so the reader learns
    // of the error only by reading.
    bool isSequential() const override { return true; }

private:
    QByteArray m_good;
};

// The values are ASCII, so their Latin-1 and Windows-1251 bytes are the same.
// limitsHoldToTheByte_data finds its places by "0,1" and by the closing "3", so other values here
// would move or lose its edits.
const InputFields::Texts kCommaDefaults = {"56", "0,1", "2", "3", "5,5", "3"};

QByteArray twelveLines(const InputFields::Texts &texts)
{
    QByteArray bytes;
    for (int i = 0; i < 6; ++i)
        bytes += cp1251(Catalogue::inputCaption(i)) + "\r\n" + cp1251(texts[i]) + "\r\n";
    return bytes;
}
} // namespace

// The tests take the format from several sides: encode and unsavableField for what may be written,
// readLines for lines from a device, open and save for whole files on disk. Refusals must name the
// path they were given, and tests that need a special file or a size limit skip themselves where
// the system has none.
class TestInputFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_C_LOCALE_OF_ENVIRONMENT(); }
    // Runs before each test, so a temporary folder that could not be made is reported as such and
    // not as a string of failed writes.
    void init() { QVERIFY(m_dir.isValid()); }

    void savedBytesAreTwelveCp1251LinesEndedByCrLf();
    void fieldsWithCharactersTheCodePageLacksAreNamed();
    void txtIsAddedUnlessThereInAnyCase_data();
    void txtIsAddedUnlessThereInAnyCase();
    void linesEndAtCrCrLfOrLf_data();
    void linesEndAtCrCrLfOrLf();
    void readingStopsAtTwelveLines();
    void hugeAndBinaryFilesAreRefusedWithoutReadingThemThrough();
    void limitsHoldToTheByte_data();
    void limitsHoldToTheByte();
    void fifoIsRefusedWithoutWaiting();
    void whatIsNotARegularFileIsRefused();
    void fieldsWithALineBreakAreNamed_data();
    void fieldsWithALineBreakAreNamed();
    void openFillsFieldsWithTheLastTextRead_data();
    void openFillsFieldsWithTheLastTextRead();
    void saveReplacesAnExistingFile();
    void failedSaveLeavesTheOldFileAsItWas();
    void saveIntoAMissingFolderFailsWithTheSystemsReason();
    void failingReadRefusesTheFile();

private:
    // One folder serves the whole run and is removed with the object. The tests share it, so each
    // uses file names of its own; the folder "missing" must not be made by any of them.
    QTemporaryDir m_dir;
};

void TestInputFile::savedBytesAreTwelveCp1251LinesEndedByCrLf()
{
    const Result<QByteArray> encoded = InputFile::encode(kCommaDefaults);
    QVERIFY(encoded);
    const QByteArray &bytes = encoded.value();

    QByteArray expected;
    for (int i = 0; i < 6; ++i)
        expected += cp1251(Catalogue::inputCaption(i)) + "\r\n" + kCommaDefaults[i].toLatin1() + "\r\n";
    QCOMPARE(bytes, expected);
    // In UTF-8 the five letters would take ten bytes, so this start also shows the encoding.
    QVERIFY(bytes.startsWith("\xCE\xE1\xF9\xE0\xFF ")); // "Общая", one byte a letter
    QCOMPARE(bytes.count("\r\n"), 12);
    QVERIFY(bytes.endsWith("\r\n3\r\n"));
    QVERIFY(!bytes.contains("\n\n"));
    QCOMPARE(bytes.split('\n').size(), 13); // twelve lines and nothing after the last end
}

// Goes from two bad fields to one, to none, and then spoils the last field in two less visible
// ways. Each step changes the same texts, so the order of the steps matters.
void TestInputFile::fieldsWithCharactersTheCodePageLacksAreNamed()
{
    InputFields::Texts texts = kCommaDefaults;
    texts[3] = QStringLiteral("3 м\u00b3"); // ³ is not in the code page
    texts[4] = QStringLiteral("5,5 ✓");
    const std::optional<int> failing = InputFile::unsavableField(texts);
    // Either bad field may be the one named. The check also makes the *failing below legal,
    // because an empty optional equals neither number and the test ends here.
    QVERIFY(failing == 3 || failing == 4);
    const Result<QByteArray> refused = InputFile::encode(texts);
    QVERIFY(!refused);
    QCOMPARE(refused.failure().reason,
             QStringLiteral("Поле «%1» содержит знак, который нельзя сохранить в файле исходных данных.")
                 .arg(Catalogue::inputCaption(*failing)));

    texts[3] = QStringLiteral("№ 3 «x»"); // these the code page has
    // Field 3 is good now, so field 4 is the only one left to name.
    QCOMPARE(InputFile::unsavableField(texts), std::optional<int>(4));
    texts[4] = QStringLiteral("не число");
    // Words in a number field are no obstacle to saving: what counts is whether the characters fit
    // the code page.
    QCOMPARE(InputFile::unsavableField(texts), std::nullopt);
    QVERIFY(InputFile::encode(texts));

    // Half a character at the end, and an invisible one: neither is lost unseen.
    texts[5] = QStringLiteral("3") + QChar(0xD83D);
    // 0xD83D is the first half of a surrogate pair with no second half, so it stands for no
    // character at all.
    QCOMPARE(InputFile::unsavableField(texts), std::optional<int>(5));
    QVERIFY(!InputFile::encode(texts));
    texts[5] = QStringLiteral("3\u200B");
    QCOMPARE(InputFile::unsavableField(texts), std::optional<int>(5));
    QVERIFY(!InputFile::encode(texts));
}

// The break stands in the middle, at the end and at the start of the text, so looking at one end
// only would not do.
void TestInputFile::fieldsWithALineBreakAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("pasted CR LF") << QStringLiteral("56\r\n0,2");
    QTest::newRow("LF") << QStringLiteral("56\n");
    QTest::newRow("CR") << QStringLiteral("\r56");
}

void TestInputFile::fieldsWithALineBreakAreNamed()
{
    // Saved, it would make a thirteenth line and shift every caption into a field.
    QFETCH(QString, text);
    InputFields::Texts texts = kCommaDefaults;
    texts[2] = text;
    QCOMPARE(InputFile::unsavableField(texts), std::optional<int>(2));
    QVERIFY(!InputFile::encode(texts));
    texts[1] = QStringLiteral("5\n");
    // Fields 1 and 2 both hold a break now, and the lower one has to be named.
    QCOMPARE(InputFile::unsavableField(texts), std::optional<int>(1));
}

// Only strings are compared here; no file is touched. The extension must be the end of the name
// with its dot: "a.tx" is not close enough, and any mix of case is kept as typed.
void TestInputFile::txtIsAddedUnlessThereInAnyCase_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << "/tmp/data"
                                  << "/tmp/data.txt";
    QTest::newRow("upper case kept") << "/tmp/DATA.TXT"
                                     << "/tmp/DATA.TXT";
    QTest::newRow("mixed case kept") << "/tmp/x.Txt"
                                     << "/tmp/x.Txt";
    QTest::newRow("another extension") << "/tmp/a.tx"
                                       << "/tmp/a.tx.txt";
    // Three characters against an extension of four: the name is shorter than what it is compared
    // with and must still get the whole extension.
    QTest::newRow("short name compared whole") << "txt"
                                               << "txt.txt";
    QTest::newRow("just the extension") << ".txt"
                                        << ".txt";
}

void TestInputFile::txtIsAddedUnlessThereInAnyCase()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(withExtension(chosen, u".txt"), path);
}

// The expected lists fix two rules: only CR followed directly by LF counts as one end, and an end
// closes a line without opening another. So "a\r\nb\r\n" is two lines and not three, while
// "\r\n\r\n" is two empty ones.
void TestInputFile::linesEndAtCrCrLfOrLf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("CR CR is an empty line") << QByteArray("a\r\rb") << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("last line without an end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("Windows-1251 decoded")
        << QByteArray("\xCC\xE0\xF0\xEA\xE0\r\n") << QStringList{"Марка"};
}

void TestInputFile::linesEndAtCrCrLfOrLf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // QBuffer reads from the array it points to and keeps no copy, so the bytes have to outlive
    // it.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const Result<InputFile::Lines> result = InputFile::readLines(buffer);
    QVERIFY(result);
    const InputFile::Lines &read = result.value();
    QCOMPARE(read.lines, lines);
    // No row reaches twelve lines, so complete is false even for the rows that end tidily.
    QVERIFY(!read.complete);
}

// Tells the two flags apart: complete says the twelve lines are there, moreFollow that something
// comes after them. With fourteen lines both are true, with exactly twelve only the first.
void TestInputFile::readingStopsAtTwelveLines()
{
    QByteArray bytes;
    for (int i = 1; i <= 14; ++i)
        bytes += QByteArray::number(i) + "\r\n";
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const Result<InputFile::Lines> result = InputFile::readLines(buffer);
    QVERIFY(result);
    const InputFile::Lines &read = result.value();
    QCOMPARE(read.lines.size(), 12);
    QCOMPARE(read.lines.last(), QStringLiteral("12"));
    QVERIFY(read.complete);
    QVERIFY(read.moreFollow);

    bytes.truncate(bytes.indexOf("13"));
    QBuffer exact(&bytes);
    QVERIFY(exact.open(QIODevice::ReadOnly));
    const Result<InputFile::Lines> exactResult = InputFile::readLines(exact);
    QVERIFY(exactResult);
    const InputFile::Lines &twelve = exactResult.value();
    QVERIFY(twelve.complete);
    QVERIFY(!twelve.moreFollow);
}

// The reason must name the size limit, though the file also lacks a line end for its first 64 MiB.
void TestInputFile::hugeAndBinaryFilesAreRefusedWithoutReadingThemThrough()
{
    // 64 MiB without a single line end, then binary noise.
    const QString path = m_dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1 << 20, 'x');
        for (int i = 0; i < 64; ++i)
            file.write(chunk);
        QByteArray noise;
        // 37 is odd, so i * 37 runs through all 256 byte values in each 256 steps, zero bytes and
        // line ends among them.
        for (int i = 0; i < 4096; ++i)
            noise += char(i * 37);
        file.write(noise);
    }
    // Started after the block above has closed the file, so only open() is timed and the writing
    // of 64 MiB is not.
    QElapsedTimer timer;
    timer.start();
    const Result<InputFields::Texts> texts = InputFile::open(path);
    QVERIFY2(timer.elapsed() < 2000, "reading went on past what it needs");
    QVERIFY(!texts);
    QCOMPARE(texts.failure().path, path);
    QVERIFY2(texts.failure().reason.contains(QString::number(InputFile::MaxFileSize)),
             qPrintable(texts.failure().reason));
}

// Pairs of rows stand on either side of each limit, so a limit off by one fails one of the pair.
// Sizes are worked out from the constants of InputFile, and the rows follow if those change.
void TestInputFile::limitsHoldToTheByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("said");       // in the reason of a refusal
    QTest::addColumn<QStringList>("fields"); // of a file that reads

    const QByteArray twelve = twelveLines(kCommaDefaults);
    const int longest = InputFile::MaxLineLength;
    QByteArray longValue = twelve;
    // "3," and longest - 2 zeros make a line of exactly the limit, its CR LF not counted.
    longValue.replace("0,1\r\n", "3," + QByteArray(longest - 2, '0') + "\r\n");
    const QStringList defaults(kCommaDefaults.begin(), kCommaDefaults.end());
    QStringList longFields = defaults;
    longFields[1] = QStringLiteral("3,") + QString(longest - 2, u'0');
    QTest::newRow("value line at the limit") << longValue << true << QString() << longFields;
    // One zero more puts the same line one character over. It is still a good number, so only its
    // length can be the reason for refusing it.
    longValue.replace("3,", "3,0");
    QTest::newRow("value line one past the limit")
        << longValue << false << QStringLiteral("строка 4") << QStringList();
    QByteArray cut = longValue;
    // The letters come after the limit, so the first part of the line alone reads as a number.
    // Cutting the line and keeping that part would hide the "abc"; the file has to be refused.
    cut.replace(QByteArray(longest - 1, '0'), QByteArray(longest - 1, '0') + "abc");
    QTest::newRow("a number cut at the limit is no number")
        << cut << false << QStringLiteral("строка 4") << QStringList();
    QByteArray longCaption = QByteArray(longest, 'c') + "\r\n" + twelve.mid(twelve.indexOf("\r\n") + 2);
    // Six c-lines' worth of caption text is not compared with the catalogue: a caption of one
    // repeated letter reads, and the fields come out as usual.
    QTest::newRow("caption line at the limit") << longCaption << true << QString() << defaults;
    QTest::newRow("caption line one past the limit")
        << QByteArray(longest + 1, 'c') + "\r\n" + twelve.mid(twelve.indexOf("\r\n") + 2) << false
        << QStringLiteral("строка 1") << QStringList();
    // Takes away the last value with its line end and puts one too long in its place, so the
    // length has to be checked at the end of the file too and not only where a line end is met.
    QTest::newRow("last line without an end, one past the limit")
        << twelve.left(twelve.lastIndexOf("3\r\n")) + QByteArray(longest + 1, '3') << false
        << QStringLiteral("строка 12") << QStringList();

    // Lines after the twelfth count towards the size, two bytes for each CR LF.
    const qint64 budget = InputFile::MaxFileSize;
    QByteArray full = twelve;
    // Adds lines of 1000 bytes and stops with 3 to 1002 bytes to go. The padding line after the
    // loop, 2 bytes of them its CR LF, therefore has 1 to 1000 letters, never a negative count,
    // and brings the file to the budget exactly.
    while (full.size() < budget - 1002)
        full += QByteArray(998, 'z') + "\r\n";
    full += QByteArray(budget - full.size() - 2, 'z') + "\r\n";
    QTest::newRow("file at the size limit") << full << true << QString() << defaults;
    QTest::newRow("file one byte past the size limit")
        << full + "z" << false << QString::number(budget) << QStringList();
}

void TestInputFile::limitsHoldToTheByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QString, said);
    QFETCH(QStringList, fields);
    const QString path = m_dir.filePath(QStringLiteral("limits.txt"));
    Files::write(path, bytes);
    const Result<InputFields::Texts> texts = InputFile::open(path);
    // Compared with the expected outcome first, so value() and failure() below are each called
    // only on a result that has one.
    QCOMPARE(texts.ok(), read);
    if (read) {
        QCOMPARE(QStringList(texts.value().begin(), texts.value().end()), fields);
        return;
    }
    QCOMPARE(texts.failure().path, path);
    QVERIFY2(texts.failure().reason.contains(said), qPrintable(texts.failure().reason));
}

// Both ways in are tried: reading must not wait for a writer, and saving must not put a file in
// the pipe's place.
void TestInputFile::fifoIsRefusedWithoutWaiting()
{
    SKIP_UNLESS_FIFO();
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.txt"));
    QVERIFY(makeFifo(fifo));
    QElapsedTimer timer;
    timer.start();
    // Opening a FIFO for reading would wait for a writer for ever.
    const Result<InputFields::Texts> texts = InputFile::open(fifo);
    QVERIFY(!texts);
    QCOMPARE(texts.failure().path, fifo);
    // This catches a slow refusal. An open that really waited for a writer would not get this far.
    QVERIFY(timer.elapsed() < 2000);

    const Result<Saved> saved = InputFile::save(fifo, "x\r\n");
    QVERIFY(!saved);
    QCOMPARE(saved.failure().path, fifo);
    QVERIFY(!saved.failure().reason.isEmpty());
    QFileInfo info(fifo);
    QVERIFY2(info.exists() && !info.isFile(), "the FIFO was replaced by a file");
    // A FIFO is listed only with QDir::System, and Hidden is there for names that are not normally
    // shown. A leftover whose name starts like the FIFO's would be a second entry.
    QCOMPARE(QDir(m_dir.path()).entryList({"fifo*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("fifo.txt")});
}

void TestInputFile::whatIsNotARegularFileIsRefused()
{
    const Result<InputFields::Texts> folder = InputFile::open(m_dir.path());
    QVERIFY(!folder);
    QCOMPARE(folder.failure().path, m_dir.path());
    const Result<Saved> savedOverFolder = InputFile::save(m_dir.path(), "x\r\n");
    QVERIFY(!savedOverFolder);
    // Saving over a folder must leave it standing, the more so as the other tests keep their files
    // in this one.
    QVERIFY(QFileInfo(m_dir.path()).isDir());

    // Reads from this device never end and never contain a line end, so it has to be refused for
    // what it is. Where no such path exists, open fails as well, and only the path is checked.
    const Result<InputFields::Texts> device = InputFile::open(QStringLiteral("/dev/zero"));
    QVERIFY(!device);
    QCOMPARE(device.failure().path, QStringLiteral("/dev/zero"));
}

// A short file is not refused: a field with no line of its own keeps the last text that was read,
// be it a caption. The rows trace this for eleven lines, three lines and none.
void TestInputFile::openFillsFieldsWithTheLastTextRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");

    QByteArray twelve;
    for (int i = 0; i < 6; ++i)
        twelve += cp1251(Catalogue::inputCaption(i)) + "\r\n" + kCommaDefaults[i].toLatin1() + "\r\n";
    const QStringList defaults(kCommaDefaults.begin(), kCommaDefaults.end());
    QTest::newRow("twelve lines") << twelve << defaults;
    QTest::newRow("more lines are ignored") << twelve + "junk\r\nmore\r\n" << defaults;

    QByteArray eleven = twelve.left(twelve.lastIndexOf("3\r\n"));
    QStringList elevenFields = defaults;
    elevenFields[5] = Catalogue::inputCaption(5);
    QTest::newRow("eleven lines: the last caption") << eleven << elevenFields;

    // "c" is passed over as a caption and "7" fills field 0. "c2" is the next caption, the file
    // ends, and fields 1 to 5 all get "c2".
    QTest::newRow("three lines") << QByteArray("c\r\n7\r\nc2\r\n")
                                 << QStringList{"7", "c2", "c2", "c2", "c2", "c2"};
    QTest::newRow("empty file") << QByteArray() << QStringList(6, QString());
    QTest::newRow("other captions") << QByteArray("x\n1\ny\n2\nz\n3\nw\n4\nv\n5\nu\n6\n")
                                    << QStringList{"1", "2", "3", "4", "5", "6"};
    // The empty second line gives an empty field and not the text before it: a line that is there
    // counts even with nothing in it. Spaces around a value are kept as well.
    QTest::newRow("non-numbers as they stand")
        << QByteArray("a\r\n\r\nb\r\n 1,5 \r\nc\r\n\xEC\xE8\xF0\r\nd\r\n1\r\ne\r\n2\r\nf\r\n3\r\n")
        << QStringList{"", " 1,5 ", "мир", "1", "2", "3"};
}

void TestInputFile::openFillsFieldsWithTheLastTextRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    const QString path = m_dir.filePath(QStringLiteral("in.txt"));
    Files::write(path, bytes);
    const Result<InputFields::Texts> texts = InputFile::open(path);
    QVERIFY(texts);
    QCOMPARE(QStringList(texts.value().begin(), texts.value().end()), fields);
}

// The old contents are the longer ones, so writing over them in place without cutting the file
// would leave their tail behind the new line.
void TestInputFile::saveReplacesAnExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
    Files::write(path, "old contents that are longer than the new ones\r\n");
    QVERIFY(InputFile::save(path, "new\r\n"));
    QCOMPARE(Files::bytes(path), QByteArray("new\r\n"));

    const InputFields::Texts texts = {"1", "2", "3", "4", "5", "6"};
    const Result<QByteArray> bytes = InputFile::encode(texts);
    QVERIFY(bytes);
    QVERIFY(InputFile::save(path, bytes.value()));
    // Reads back what encode and save produced, which ties the writing half of the format to the
    // reading half.
    const Result<InputFields::Texts> back = InputFile::open(path);
    QVERIFY(back);
    QCOMPARE(QStringList(back.value().begin(), back.value().end()),
             QStringList(texts.begin(), texts.end()));
}

void TestInputFile::failedSaveLeavesTheOldFileAsItWas()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    const std::optional<Failure> failure = failureOnAFullDisk(
        QStringLiteral("kept.txt"), 64,
        [](const QString &path) { return InputFile::save(path, QByteArray(4096, 'n')); });
    // Has to come before the -> below, which needs the optional to hold a failure.
    QVERIFY(failure);
    QCOMPARE(failure->reason, QStringLiteral("файл слишком велик")); // the system's reason
}

void TestInputFile::saveIntoAMissingFolderFailsWithTheSystemsReason()
{
    const QString path = m_dir.filePath(QStringLiteral("missing/data.txt"));
    const Result<Saved> saved = InputFile::save(path, "x\r\n");
    QVERIFY(!saved);
    // The text differs from system to system, so it is only required to be there. save must not
    // make the missing folder either, which the last check would show.
    QVERIFY(!saved.failure().reason.isEmpty());
    QCOMPARE(saved.failure().path, path);
    QVERIFY(!QFileInfo::exists(path));
}

// The same failure is tried twice: from a device made for it, which reaches readLines alone, and
// from a real file through open, which has to add the path.
void TestInputFile::failingReadRefusesTheFile()
{
    // Five good lines and then the error: not a file of five lines.
    FailingRead device(twelveLines(kCommaDefaults).left(60));
    const Result<InputFile::Lines> read = InputFile::readLines(device);
    QVERIFY(!read);
#ifdef Q_OS_WIN
    // Windows' own texts come in its language: nothing is put in Russian.
    QCOMPARE(read.failure().reason, QStringLiteral("Input/output error"));
#else
    QCOMPARE(read.failure().reason, QStringLiteral("ошибка ввода-вывода"));
#endif

    // A real read error: memory at address 0 is never mapped.
#ifdef Q_OS_WIN
    QSKIP("/proc/self/mem, whose reads fail, is Linux's; Windows has no such file");
#endif
    // The reading starts at offset 0 of the process's own memory, where nothing is mapped, so the
    // file opens and the first read fails. On Windows QSKIP has already left the function, though
    // these lines are still compiled.
    const Result<InputFields::Texts> opened = InputFile::open(QStringLiteral("/proc/self/mem"));
    QVERIFY(!opened);
    QCOMPARE(opened.failure().path, QStringLiteral("/proc/self/mem"));
    QCOMPARE(opened.failure().reason, QStringLiteral("ошибка ввода-вывода"));
}

QTEST_GUILESS_MAIN(TestInputFile)
#include "tst_inputfile.moc"
