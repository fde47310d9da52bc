// SPDX-License-Identifier: GPL-3.0-or-later
// oblinor-cli starts as a console program for everything but the PDF: no
// platform plugin, no font. What it writes is what the same request gives
// inside a GUI application, as the tool ran before.
#include "cli/clirun.h"
#include "cli/command.h"
#include "common/files.h"
#include "spec/clock.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

class TestCliConsole : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void sameBytesWithoutAnyPlatform_data();
    void sameBytesWithoutAnyPlatform();
    void onlyThePdfNeedsThePlatform();

private:
    // The request's arguments with its files in `folder`.
    static QStringList withFiles(QStringList arguments, const QString &folder)
    {
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("@"), folder + QLatin1Char('/'));
        return arguments;
    }
    // Where no platform can start: a program that makes a QGuiApplication
    // here ends at once.
    static QProcessEnvironment withoutPlatform()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonexistent"));
        environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"),
                           QString::number(kMoment.toSecsSinceEpoch()));
        return environment;
    }

    static inline const QDateTime kMoment{QDate(2026, 12, 21), QTime(23, 30), Qt::UTC};
    std::optional<QTemporaryDir> m_dir;
};

void TestCliConsole::sameBytesWithoutAnyPlatform_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" is the folder of the files
    QTest::addColumn<QStringList>("files");
    QTest::newRow("table") << QStringList{"--locale", "ru_RU"} << QStringList();
    // Every row names its locale: the test's own process keeps the last one
    // set, and a Russian account's would not be the child's default.
    QTest::newRow("tsv") << QStringList{"--format", "tsv", "--area", "250", "--locale", "en_US"}
                         << QStringList();
    QTest::newRow("csv, comma locale")
        << QStringList{"--format", "csv", "--locale", "ru_RU"} << QStringList();
    QTest::newRow("csv, full-stop locale")
        << QStringList{"--format", "csv", "--locale", "en_US", "--height", "3.5"} << QStringList();
    QTest::newRow("json, explained")
        << QStringList{"--format", "json", "--explain", "--locale", "C"} << QStringList();
    QTest::newRow("dxf") << QStringList{"--locale", "C", "--dxf", "@out.dxf"}
                         << QStringList{"out.dxf"};
    QTest::newRow("xlsx") << QStringList{"--locale", "ru_RU", "--xlsx", "@out.xlsx"}
                          << QStringList{"out.xlsx"};
    QTest::newRow("dxf, xlsx and csv")
        << QStringList{"--format", "csv",   "--corners", "6",        "--xlsx",
                       "@b.xlsx",  "--dxf", "@a.dxf",    "--locale", "ru_RU"}
        << QStringList{"a.dxf", "b.xlsx"};
}

void TestCliConsole::sameBytesWithoutAnyPlatform()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    const QString expected = m_dir->filePath(QStringLiteral("expected"));
    const QString written = m_dir->filePath(QStringLiteral("written"));
    QVERIFY(QDir().mkpath(expected) && QDir().mkpath(written));

    // In this test's QGuiApplication, as every report was made before.
    QBuffer out, err;
    QVERIFY(out.open(QIODevice::WriteOnly) && err.open(QIODevice::WriteOnly));
    Clock::setFixed(kMoment);
    const int status = Cli::execute(Cli::parseArguments(withFiles(arguments, expected)), out, err);
    Clock::setFixed(std::nullopt);
    QCOMPARE(status, 0);
    QCOMPARE(err.data(), QByteArray());

    const Run run = runCli(withFiles(arguments, written), withoutPlatform());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(!run.out.isEmpty());
    QCOMPARE(run.out, out.data());
    for (const QString &file : std::as_const(files)) {
        const QByteArray bytes = Files::bytes(written + QLatin1Char('/') + file);
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));
        QVERIFY2(bytes == Files::bytes(expected + QLatin1Char('/') + file), qPrintable(file));
    }
}

void TestCliConsole::onlyThePdfNeedsThePlatform()
{
    // The environment above does stop a program that needs a platform: the
    // PDF's run ends there (Qt aborts), and leaves nothing behind.
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    const Run run = runCli({"--pdf", pdf, "--dxf", m_dir->filePath(QStringLiteral("out.dxf"))},
                           withoutPlatform());
    QVERIFY(run.status != 0);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("out.dxf"))));
}

QTEST_MAIN(TestCliConsole)
#include "tst_cliconsole.moc"
