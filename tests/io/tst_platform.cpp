// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the system at start and when a file fails: the
// standard streams it finds closed, the system's reasons in Russian.
#include "io/platform.h"
#include "io/translations.h"

#include <QtTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// Two subjects share the class. The reasons are given as text and compared as text; the streams
// are tested on the process's own descriptors 0 to 2, which the test closes, has reopened and puts
// back. Both are skipped on Windows.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void theSystemsReasonIsPutInRussian_data();
    void theSystemsReasonIsPutInRussian();
    void qtsOwnWordsForTheReasonArePutInRussianToo();
    void closedStandardStreamsAreOpenedOnTheNullDevice_data();
    void closedStandardStreamsAreOpenedOnTheNullDevice();
};

void TestPlatform::theSystemsReasonIsPutInRussian_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("russian");
    QTest::newRow("a full disk") << u"No space left on device"_s << u"на диске не осталось места"_s;
    // The reason is replaced where it stands in the sentence; the words around it, here Qt's
    // English ones, stay as they are.
    QTest::newRow("a full disk in Qt's sentence")
        << u"Error writing to file: No space left on device"_s
        << u"Error writing to file: на диске не осталось места"_s;
    QTest::newRow("a full disk with a full stop after it")
        << u"No space left on device."_s << u"на диске не осталось места."_s;
    QTest::newRow("a missing device") << u"No such device"_s << u"нет такого устройства"_s;
    QTest::newRow("a missing device in a sentence")
        << u"Cannot open /dev/sdz1: No such device (19)"_s
        << u"Cannot open /dev/sdz1: нет такого устройства (19)"_s;
    // The longer text holds the shorter one: it is put whole.
    QTest::newRow("a missing device or address")
        << u"No such device or address"_s << u"нет такого устройства или адреса"_s;
    // Were the shorter reason replaced first, "or address" would be left behind in English.
    QTest::newRow("a missing device or address in a sentence")
        << u"Could not open: No such device or address"_s
        << u"Could not open: нет такого устройства или адреса"_s;
    // One call has to replace both reasons, so the work cannot stop at the first match.
    QTest::newRow("two reasons in one text")
        << u"No such file or directory; then No space left on device"_s
        << u"нет такого файла или папки; then на диске не осталось места"_s;
    // A text without a known reason comes back unchanged, so the caller still has something to
    // show.
    QTest::newRow("a text it does not know")
        << u"Something else failed"_s << u"Something else failed"_s;
}

void TestPlatform::theSystemsReasonIsPutInRussian()
{
#ifdef Q_OS_WIN
    QSKIP("Windows gives its reasons in its installation's language, and they are kept");
#else
    QFETCH(QString, system);
    QFETCH(QString, russian);
    QCOMPARE(Platform::inRussian(system), russian);
#endif
}

// Qt's translation words some reasons its own way: those are put in the
// program's words as well.
void TestPlatform::qtsOwnWordsForTheReasonArePutInRussianToo()
{
#ifdef Q_OS_WIN
    QSKIP("Windows gives its reasons in its installation's language, and they are kept");
#else
    // Without the translation Qt would give its English words, and the test would only repeat the
    // one above.
    if (!installQtTranslations())
        QSKIP("Qt's Russian translation is not installed");
    for (const auto &[english, russian] :
         {std::pair{"No space left on device", u"на диске не осталось места"_s},
          std::pair{"No such file or directory", u"нет такого файла или папки"_s},
          std::pair{"Permission denied", u"доступ запрещён"_s}}) {
        // Asks Qt for its own wording under the context of QIODevice; translate() gives back the
        // English source when there is no entry.
        const QString qts = QCoreApplication::translate("QIODevice", english);
        QCOMPARE(Platform::inRussian(qts), russian);
        QCOMPARE(Platform::inRussian(u"Не удалось: "_s + qts + u"."_s),
                 u"Не удалось: "_s + russian + u"."_s);
    }
#endif
}

void TestPlatform::closedStandardStreamsAreOpenedOnTheNullDevice_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("standard input") << QList<int>{0};
    QTest::newRow("standard output") << QList<int>{1};
    QTest::newRow("standard error") << QList<int>{2};
    QTest::newRow("input and error") << QList<int>{0, 2};
    QTest::newRow("all three") << QList<int>{0, 1, 2};
}

// Between closing the descriptors and restoring them the results are kept in plain arrays. A check
// that failed there would return early and leave the process without its streams, and its report
// would go nowhere.
void TestPlatform::closedStandardStreamsAreOpenedOnTheNullDevice()
{
#ifdef Q_OS_WIN
    QSKIP("Windows starts a program without a stream as an invalid handle, tested with the program");
#else
    QFETCH(QList<int>, closed);
    // The null device is known by its device number, whatever path a descriptor was opened by.
    struct stat null
    {};
    QCOMPARE(::stat("/dev/null", &null), 0);
    // Copies of the three streams, taken while they are still open; dup2 puts them back from here.
    int saved[3];
    for (int fd = 0; fd < 3; ++fd)
        saved[fd] = ::dup(fd);
    // Text still in the buffer would otherwise be written later to whatever stands on descriptor 1
    // by then.
    std::fflush(stdout);
    for (const int fd : closed)
        ::close(fd);
    const Platform::StandardStreams streams = Platform::openStandardStreams();
    bool open[3];
    bool onNull[3];
    for (int fd = 0; fd < 3; ++fd) {
        struct stat found
        {};
        // Asking for the flags of a closed descriptor fails with -1, which changes nothing and so
        // serves as the probe.
        open[fd] = ::fcntl(fd, F_GETFD) != -1;
        // The device number has a meaning for device files, hence the test for a character device
        // beside it.
        onNull[fd] = open[fd] && ::fstat(fd, &found) == 0 && found.st_rdev == null.st_rdev
                     && S_ISCHR(found.st_mode);
    }
    // Back as they were before anything is said.
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }
    QVERIFY(streams.usable);
    // Of the three, only descriptor 1 decides this flag: closing {0, 2} must leave it false.
    QCOMPARE(streams.outputWasClosed, closed.contains(1));
    for (int fd = 0; fd < 3; ++fd) {
        QVERIFY2(open[fd], qPrintable(u"descriptor %1 left closed"_s.arg(fd)));
        // Streams that were not closed are not asked about the null device: whoever runs the tests
        // may have put them there.
        if (closed.contains(fd))
            QVERIFY2(onNull[fd], qPrintable(u"descriptor %1 not on the null device"_s.arg(fd)));
    }
#endif
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
