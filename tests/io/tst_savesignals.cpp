// SPDX-License-Identifier: GPL-3.0-or-later
// A save ended by SIGTERM at each of its steps leaves nothing of its own
// behind and the old file as it was: the window program's project save (the
// helper, which sets the program's handler up as it does) and oblinor-cli's
// report, with the system's unnamed temporary files and without them (as on
// FAT or a network share). The sync shim raises the signal at the step; a
// loop of real kills at varying moments is the second check.
#include "common/files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

// With the shim preloaded: under AddressSanitizer it comes before the
// sanitizer's runtime, which it must be told to allow.
QProcessEnvironment withShim()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OBLINOR_SYNC_SHIM));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS"))
                           + QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}

QStringList leftIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestSaveSignals : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void aSignalAtAnyStepLeavesNothing_data();
    void aSignalAtAnyStepLeavesNothing();
    void realKillsLeaveNothing();

private:
    QTemporaryDir m_dir;
};

void TestSaveSignals::aSignalAtAnyStepLeavesNothing_data()
{
    QTest::addColumn<bool>("cli");
    QTest::addColumn<bool>("named"); // temporary files named from the start
    QTest::addColumn<QString>("step");
    for (const bool cli : {false, true}) {
        for (const bool named : {true, false}) {
            for (const char *step : {"made", "written", "synced", "renaming"}) {
                QTest::addRow("%s, %s, %s", cli ? "oblinor-cli" : "project", named ? "named" : "unnamed", step)
                    << cli << named << QString::fromLatin1(step);
            }
        }
    }
}

void TestSaveSignals::aSignalAtAnyStepLeavesNothing()
{
    QFETCH(bool, cli);
    QFETCH(bool, named);
    QFETCH(QString, step);
    const QString folder = m_dir.filePath(QStringLiteral("%1-%2-%3").arg(cli).arg(named).arg(step));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(cli ? QStringLiteral("отчёт.dxf")
                                                     : QStringLiteral("дом.oblinor"));
    Files::write(target, "kept");
    QProcessEnvironment environment = withShim();
    environment.insert(QStringLiteral("OBLINOR_SIGNAL_AT"), step);
    if (named)
        environment.insert(QStringLiteral("OBLINOR_NO_TMPFILE"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (cli)
        process.start(QStringLiteral(OBLINOR_CLI_PATH), {QStringLiteral("--dxf"), target});
    else
        process.start(QStringLiteral(OBLINOR_SAVE_HELPER), {target});
    QVERIFY(process.waitForFinished(30000));
    // Ended by the signal where it was raised: the step was reached.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), SIGTERM);
    QCOMPARE(leftIn(folder), QStringList{QFileInfo(target).fileName()});
    QCOMPARE(Files::bytes(target), QByteArray("kept"));
}

void TestSaveSignals::realKillsLeaveNothing()
{
    // Kills at moments spread over the saves, with and without unnamed
    // files; whenever one lands, the file is the old or a whole new one.
    const QString folder = m_dir.filePath(QStringLiteral("kills"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("дом.oblinor"));
    Files::write(target, "kept");
    for (int i = 0; i < 60; ++i) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (i % 2 == 0) {
            environment = withShim();
            environment.insert(QStringLiteral("OBLINOR_NO_TMPFILE"), QStringLiteral("1"));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(OBLINOR_SAVE_HELPER), {target, QStringLiteral("1000")});
        QVERIFY(process.waitForStarted(30000));
        QThread::usleep(static_cast<unsigned long>(2000 + 700 * i));
        process.terminate(); // SIGTERM
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(leftIn(folder), QStringList{QFileInfo(target).fileName()});
        const QByteArray bytes = Files::bytes(target);
        const bool whole = bytes.startsWith("{\"format\":\"oblinor-project\"") && bytes.endsWith('}');
        QVERIFY2(bytes == "kept" || whole, bytes.constData());
    }
}

QTEST_GUILESS_MAIN(TestSaveSignals)
#include "tst_savesignals.moc"
