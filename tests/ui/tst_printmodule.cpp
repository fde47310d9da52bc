// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/windows.h"
#include "io/module.h"
#include "ui/form1.h"
#include "ui/printing.h"

#include <QFile>
#include <QProcess>

// Where the program finds its print module, and what the user is told when
// it is not there: the program starts without QtPrintSupport and loads it
// with the module at the first print.
class TestPrintModule : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
    void cleanup() { m_fixture.cleanup(); }

    void moduleLiesBesideTheBuildsPrograms()
    {
        // The installed program finds it in the modules' folder (the install
        // check); the build's, beside itself.
        const QString path = QCoreApplication::applicationDirPath()
                             + QStringLiteral("/" OBLINOR_PRINT_MODULE);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(Module::open(QStringLiteral(OBLINOR_PRINT_MODULE), Printing::PartEntry));
    }

    void missingModuleIsSaid()
    {
        // This very program, copied where no module lies beside it, prints.
        const QString folder = m_fixture.path(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/")
                             + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        child.start(copy, {QStringLiteral("printingWithoutTheModule")});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestPrintModule::printingWithoutTheModule")),
                 qPrintable(output));
    }

    // missingModuleIsSaid's copy runs this; beside the build's module there
    // is nothing to see.
    void printingWithoutTheModule()
    {
        if (QFile::exists(QCoreApplication::applicationDirPath()
                          + QStringLiteral("/" OBLINOR_PRINT_MODULE)))
            QSKIP("the module is there: missingModuleIsSaid runs this from a copy without one");
        Form1 window;
        window.show();
        User::print(window);
        QCOMPARE(m_fixture.printDialogs, 0); // no dialog for a printout that cannot be made
        QCOMPARE(m_fixture.boxes.size(), 1);
        const Notice notice = m_fixture.boxes.takeFirst().notice;
        QVERIFY2(notice.text.startsWith(
                     QStringLiteral("Печать недоступна: не загружается модуль печати (")),
                 qPrintable(notice.text));
        QVERIFY2(notice.text.contains(QStringLiteral("oblinor-print")), qPrintable(notice.text));
        QCOMPARE(notice.icon, Notice::Icon::Stop);
        // A second try says so again, and the window goes on.
        User::print(window);
        QCOMPARE(m_fixture.boxes.size(), 1);
        QVERIFY(window.isVisible());
    }

private:
    GuiFixture m_fixture;
};

QTEST_MAIN(TestPrintModule)
#include "tst_printmodule.moc"
