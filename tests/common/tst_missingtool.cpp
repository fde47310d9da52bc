// SPDX-License-Identifier: GPL-3.0-or-later
// The real suites run with one of their readers taken away: pdftotext and
// LibreOffice off the PATH, Liberation Sans out of fontconfig's sight.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Starts other test programs as child processes, each limited to one test function, in an
// environment that hides one reader from them. The data function supplies the program, the
// function, what to hide and the expected reason. The test function runs each row with CI unset,
// "false" and "true", and judges the child only by its exit code and printed output.
class TestMissingTool : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void aMissingReaderSkipsForADeveloperAndFailsInCi_data();
    void aMissingReaderSkipsForADeveloperAndFailsInCi();

private:
    // Shared by the rows, so whatever one row creates here is still present for the next.
    QTemporaryDir m_dir;
};

void TestMissingTool::aMissingReaderSkipsForADeveloperAndFailsInCi_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("takenAway"); // "PATH" or "fonts"
    QTest::addColumn<QString>("reason");
    QTest::newRow("pdftotext") << QStringLiteral(OBLINOR_FACADES_REPORT)
                               << u"pdfPageShowsTheFacadesAndTheTotals"_s << u"PATH"_s
                               << u"pdftotext is not installed"_s;
    QTest::newRow("LibreOffice") << QStringLiteral(OBLINOR_DXF_READERS)
                                 << u"libreOfficeDrawShowsEveryRowAtFullWidth"_s << u"PATH"_s
                                 << u"soffice is not installed"_s;
    QTest::newRow("Liberation Sans")
        << QStringLiteral(OBLINOR_FORMDXF) << u"everyCharacterOfTheFontIsMeasuredAsQtDoes"_s
        << u"fonts"_s << u"Liberation Sans is not installed"_s;
}

void TestMissingTool::aMissingReaderSkipsForADeveloperAndFailsInCi()
{
    QFETCH(QString, program);
    QFETCH(QString, function);
    QFETCH(QString, takenAway);
    QFETCH(QString, reason);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (takenAway == u"PATH") {
        // mkpath also succeeds when the folder exists, as it does for the second PATH row. Nothing
        // is put into it, so a lookup through PATH finds no tool.
        QVERIFY(QDir(m_dir.path()).mkpath(u"bin"_s));
        environment.insert(u"PATH"_s, m_dir.filePath(u"bin"_s));
    } else {
        // A configuration that names no font folder at all.
        QFile config(m_dir.filePath(u"fonts.conf"_s));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                     + m_dir.filePath(u"fontcache"_s).toUtf8() + "</cachedir></fontconfig>\n");
        // Closing flushes the text to disk before a child reads it.
        config.close();
        environment.insert(u"FONTCONFIG_FILE"_s, config.fileName());
    }

    const auto run = [&](const std::optional<QString> &ci) {
        QProcessEnvironment withCi = environment;
        // Dropped first, so that a CI value inherited by this test cannot reach the run meant to
        // have none.
        withCi.remove(u"CI"_s);
        if (ci)
            withCi.insert(u"CI"_s, *ci);
        QProcess process;
        process.setProcessEnvironment(withCi);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, {function});
        const bool ended = process.waitForFinished(60000);
        // -1 stands for a child that did not start, crashed or ran past 60 seconds. It satisfies
        // neither the status == 0 check nor the status > 0 check below.
        return std::pair{ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                                               : -1,
                         QString::fromUtf8(process.readAll())};
    };

    // A developer's run: a skip, with the reason, and the suite passes.
    for (const std::optional<QString> &ci : {std::optional<QString>(), std::optional(u"false"_s)}) {
        const auto [status, output] = run(ci);
        QVERIFY2(status == 0, qPrintable(output));
        // Qt Test's exit code counts failures, so a skip and a pass both give 0; only the output
        // tells them apart.
        QVERIFY2(output.contains(u"SKIP   : "_s) && output.contains(reason), qPrintable(output));
        QVERIFY2(!output.contains(u"FAIL!"_s), qPrintable(output));
    }
    // CI: the same check fails, naming what is missing.
    const auto [status, output] = run(u"true"_s);
    QVERIFY2(status > 0, qPrintable(output));
    QVERIFY2(output.contains(u"FAIL!  : "_s) && output.contains(reason), qPrintable(output));
    // OBLINOR_SKIP_MISSING adds this text to its failure message, which sets it apart from an
    // ordinary failed check.
    QVERIFY2(output.contains(u"CI=true"_s), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestMissingTool)
#include "tst_missingtool.moc"
