// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/windows.h"
#include "io/owndefaults.h"
#include "io/projectfile.h"
#include "ui/estimateprint.h"
#include "ui/ownsettings.h"
#include "ui/projectdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

// The parties' details from the main window: the properties dialog, the
// builder's own details and prices that every new project starts with, and
// the customer's estimate saved on its own.

namespace {

using User::action;

ProjectContents own()
{
    ProjectContents contents;
    contents.header.contractor = QStringLiteral("ООО «Фасад»");
    contents.header.author = QStringLiteral("Петров П. П.");
    contents.header.terms = QStringLiteral("предоплата 50 %");
    contents.header.contractorDetails.inn = QStringLiteral("7701234567");
    contents.header.contractorDetails.bik = QStringLiteral("044525225");
    contents.prices.setPriceOfRow(0, 41250);
    contents.order.units[0] = {QStringLiteral("уп"), Decimal(5)};
    return contents;
}

} // namespace

class TestOwnDetails : public QObject
{
    Q_OBJECT

private slots:
    // The builder's own file in the test's folder, not the user's.
    void init() { m_window = User::begin(m_fixture); }
    void cleanup()
    {
        User::end(m_fixture, m_window);
        OwnSettings::setHook({});
    }

    void propertiesDialogEditsTheDetails();
    void ownDetailsAndPricesStartEveryNewProject();
    void anOpenedProjectKeepsItsOwnValues();
    void ownDialogTakesTheProjectsPrices();
    void estimateIsSavedOnItsOwnOncePriced();
    void estimateIsPrintedOnItsOwn();

private:
    GuiFixture m_fixture;
    Form1 *m_window = nullptr;
};

// The real dialog, driven from inside its own event loop.
void TestOwnDetails::propertiesDialogEditsTheDetails()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec(); // a loop of the application's own for the dialog's
    m_fixture.whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<ProjectDialog *>(modal);
        QVERIFY(dialog);
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabs"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        User::typeInto(dialog->field(QStringLiteral("validUntil")), QStringLiteral("01.02.2027"));
        User::typeInto(dialog->field(QStringLiteral("terms")), QStringLiteral("предоплата 50 %"));
        QLineEdit *inn = dialog->findChild<QLineEdit *>(QStringLiteral("contractor.inn"));
        QVERIFY(inn);
        User::typeInto(inn, QStringLiteral("77012345678")); // eleven digits
        QVERIFY(User::isRed(inn));
        QCOMPARE(inn->toolTip(), QStringLiteral("ИНН: 11 цифр, а нужно 10 или 12"));
        dialog->accept(); // refused, on the contractor's tab
        QVERIFY(dialog->isVisible());
        QCOMPARE(tabs->currentIndex(), 1);
        inn->setText(QStringLiteral("771234567890")); // an entrepreneur's twelve
        QVERIFY(!User::isRed(inn));
        User::typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("customer.phone")),
                       QStringLiteral("+7 900 000-00-00"));
        dialog->accept();
    });
    action(*m_window, "ProektSvoistva")->trigger();
    const ProjectHeader &header = m_window->project().header();
    QCOMPARE(header.validUntil, QDate(2027, 2, 1));
    QCOMPARE(header.terms, QStringLiteral("предоплата 50 %"));
    QCOMPARE(header.contractorDetails.inn, QStringLiteral("771234567890"));
    QCOMPARE(header.customerDetails.phone, QStringLiteral("+7 900 000-00-00"));
    QVERIFY(m_window->project().needsSaveQuestion());
}

void TestOwnDetails::ownDetailsAndPricesStartEveryNewProject()
{
    QVERIFY(!QFileInfo::exists(OwnDefaults::path()));
    QVERIFY(OwnDefaults::path().startsWith(m_fixture.path(QStringLiteral("config"))));
    OwnSettings::setHook([](const ProjectContents &kept, const ProjectContents &) {
        [&] { QVERIFY(OwnDefaults::isEmpty(kept)); }(); // nothing kept yet
        return std::optional(own());
    });
    action(*m_window, "MoiRekvizity")->trigger();
    // Written as every project is, and only the own parts of it.
    const Result<ProjectContents> kept = ProjectFile::open(OwnDefaults::path(), Formats::ru());
    QVERIFY(kept);
    QVERIFY(kept.value() == OwnDefaults::ownPart(own()));

    action(*m_window, "ProektNovy")->trigger();
    const Project &project = m_window->project();
    QCOMPARE(project.header().contractor, QStringLiteral("ООО «Фасад»"));
    QCOMPARE(project.header().contractorDetails.bik, QStringLiteral("044525225"));
    QCOMPARE(project.header().terms, QStringLiteral("предоплата 50 %"));
    QCOMPARE(project.prices().priceOfRow(0), std::optional<Kopecks>(41250));
    QCOMPARE(project.order().units[0].unit, QStringLiteral("уп"));
    QVERIFY(project.header().object.isEmpty()); // the job's own are the job's
    QVERIFY(!project.needsSaveQuestion());      // holding only them is no change

    // A window started afresh takes them too, its inputs still to be given,
    // and closes without a question.
    delete m_window;
    m_window = new Form1;
    m_window->show();
    QCOMPARE(m_window->project().header().author, QStringLiteral("Петров П. П."));
    QCOMPARE(m_window->project().prices().priceOfRow(0), std::optional<Kopecks>(41250));
    QVERIFY(!User::calculateAction(*m_window)->isEnabled());
    QVERIFY(m_window->close());
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestOwnDetails::anOpenedProjectKeepsItsOwnValues()
{
    QVERIFY(OwnDefaults::write(OwnDefaults::path(), own(), Formats::ru()));
    ProjectContents job;
    job.inputs = {40, 0.15, 4, 2.5, 12, 2.5};
    job.header.contractor = QStringLiteral("ИП Сидоров");
    const QString path = m_fixture.path(QStringLiteral("job.oblinor"));
    QVERIFY(ProjectFile::save(path, job, Formats::ru()));
    QVERIFY(m_window->openProject(path));
    QCOMPARE(m_window->project().header().contractor, QStringLiteral("ИП Сидоров"));
    QVERIFY(m_window->project().header().contractorDetails.isEmpty());
    QVERIFY(m_window->project().prices().isEmpty());
    QVERIFY(!m_window->project().needsSaveQuestion());
}

// The real dialog: the builder's name and details typed, the open project's prices taken.
void TestOwnDetails::ownDialogTakesTheProjectsPrices()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec(); // a loop of the application's own for the dialog's
    PriceList prices;
    prices.setPriceOfRow(2, 3820);
    m_window->project().setPrices(prices);
    m_fixture.whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<OwnSettingsDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Мои реквизиты и цены"));
        User::typeInto(dialog->field(QStringLiteral("contractor")), QStringLiteral("ИП Сидоров"));
        QLineEdit *ogrn = dialog->field(QStringLiteral("contractor.ogrn"));
        User::typeInto(ogrn, QStringLiteral("30477000000001")); // fourteen
        dialog->accept();
        QVERIFY(dialog->isVisible());                     // refused while a number is wrong
        ogrn->setText(QStringLiteral("304770000000011")); // ОГРНИП
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("pricesCount"));
        QCOMPARE(label->text(), QStringLiteral("Новые проекты начинаются без цен."));
        dialog->findChild<QPushButton *>(QStringLiteral("takePrices"))->click();
        QCOMPARE(label->text(), QStringLiteral("Цен в списке: 1."));
        dialog->accept();
    });
    action(*m_window, "MoiRekvizity")->trigger();
    const Result<ProjectContents> kept = OwnDefaults::read(OwnDefaults::path(), Formats::ru());
    QVERIFY(kept);
    QCOMPARE(kept.value().header.contractor, QStringLiteral("ИП Сидоров"));
    QCOMPARE(kept.value().header.contractorDetails.ogrn, QStringLiteral("304770000000011"));
    QVERIFY(kept.value().prices == prices);
    QCOMPARE(m_window->project().header().contractor, QString()); // the open project as it was
}

void TestOwnDetails::estimateIsSavedOnItsOwnOncePriced()
{
    QAction *save = action(*m_window, "SmetaPdf");
    QVERIFY(!save->isEnabled()); // nothing priced: no estimate
    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    QVERIFY(!save->isEnabled());
    PriceList prices;
    prices.setPriceOfRow(0, 41250);
    m_window->project().setPrices(prices);
    QVERIFY(save->isEnabled());
    const QString chosen = m_fixture.nextChoice(QStringLiteral("смета.pdf"));
    save->trigger();
    QVERIFY(QFileInfo::exists(chosen));
    const QString text = Poppler::layoutText(chosen);
    QVERIFY2(text.trimmed().startsWith(QStringLiteral("Смета")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Спецификация элементов")));
    m_window->project().setPrices(PriceList());
    QVERIFY(!save->isEnabled());
}

// What the estimate window's print button calls: the same pages as the saved estimate.
void TestOwnDetails::estimateIsPrintedOnItsOwn()
{
    printEstimate(m_window, m_window->project()); // nothing priced: no dialog, a word why
    QCOMPARE(m_fixture.printDialogs, 0);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY(m_fixture.boxes[0].notice.text.contains(Estimate::notPricedReason()));

    User::calculateWith(*m_window, InputData{56, 0.1, 2, 3, 5.5, 3});
    PriceList prices;
    prices.setPriceOfRow(0, 41250);
    m_window->project().setPrices(prices);
    const QString printed = m_fixture.path(QStringLiteral("printed.pdf"));
    m_fixture.printFiles << printed;
    printEstimate(m_window, m_window->project());
    QCOMPARE(m_fixture.printDialogs, 1);
    QCOMPARE(m_fixture.boxes.size(), 1); // printing tells nothing when it went well
    const QString saved = m_fixture.nextChoice(QStringLiteral("смета.pdf"));
    action(*m_window, "SmetaPdf")->trigger();
    QCOMPARE(Poppler::layoutText(printed), Poppler::layoutText(saved));
    QVERIFY(Poppler::layoutText(printed).trimmed().startsWith(QStringLiteral("Смета")));
}

QTEST_MAIN(TestOwnDetails)
#include "tst_owndetails.moc"
