// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fifo.h"
#include "common/files.h"
#include "io/readfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks a reader that takes a file whole or refuses it, from both sides of its size limit. A file
// of exactly MaxReadSize bytes must come back unchanged; a table of paths that cannot be read must
// each give a failure with the path, a reason and a fault code through the last argument. Cases
// that depend on the system are added to the table only where they exist.
class TestReadFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void aFileUpToTheLimitIsRead();
    void whatCannotBeReadWholeIsRefusedWithItsFault();

private:
    QTemporaryDir m_dir;
};

void TestReadFile::aFileUpToTheLimitIsRead()
{
    const QString path = m_dir.filePath(QStringLiteral("limit.bin"));
    // The limit is inclusive: this length passes, and one byte more is TooLarge in the next test.
    const QByteArray bytes(MaxReadSize, '\x01');
    Files::write(path, bytes);
    const Result<QByteArray> read = readFileAtMost(path, QStringLiteral(" — это не файл"));
    QVERIFY(read);
    QCOMPARE(read.value(), bytes);
}

void TestReadFile::whatCannotBeReadWholeIsRefusedWithItsFault()
{
    struct Case
    {
        QString path;
        ReadFault fault;
        QString reason; // a part of it
    };
    const QString large = m_dir.filePath(QStringLiteral("large.bin"));
    Files::write(large, QByteArray(MaxReadSize + 1, 'x'));
    QList<Case> cases{
        {m_dir.path(), ReadFault::NotARegularFile, QString()},
        {m_dir.filePath(QStringLiteral("missing.txt")), ReadFault::CannotOpen, QString()},
        {large, ReadFault::TooLarge,
         QStringLiteral("файл больше %1 байт — это не файл").arg(MaxReadSize)},
    };
#ifndef Q_OS_WIN
    cases.append(
        {QStringLiteral("/dev/zero"), ReadFault::NotARegularFile, QStringLiteral("устройство")});
#endif
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    // Where no pipe can be made the case is left out, not failed.
    if (makeFifo(fifo))
        cases.append({fifo, ReadFault::NotARegularFile, QStringLiteral("канал")});
    // A regular file by its type, whose first read fails.
    if (QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
        cases.append({QStringLiteral("/proc/self/mem"), ReadFault::ReadFailed, QString()});
    for (const Case &c : cases) {
        // Starts from a fault the case does not expect, so a reader that forgets to set it fails.
        // A case expecting ReadFailed starts at TooLarge, the others at ReadFailed.
        ReadFault fault = ReadFault::ReadFailed == c.fault ? ReadFault::TooLarge
                                                           : ReadFault::ReadFailed;
        const Result<QByteArray> read = readFileAtMost(c.path, QStringLiteral(" — это не файл"),
                                                       &fault);
        QVERIFY2(!read, qPrintable(c.path));
        QCOMPARE(read.failure().path, c.path);
        QCOMPARE(int(fault), int(c.fault));
        QVERIFY2(!read.failure().reason.isEmpty(), qPrintable(c.path));
        QVERIFY2(read.failure().reason.contains(c.reason), qPrintable(read.failure().reason));
    }
}

QTEST_GUILESS_MAIN(TestReadFile)
#include "tst_readfile.moc"
