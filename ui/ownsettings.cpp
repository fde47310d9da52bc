// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ownsettings.h"

#include "io/owndefaults.h"
#include "report/messages.h"
#include "ui/messagebox.h"
#include "ui/requisitesform.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Keeps the builder's own header fields and default prices, lets them be edited, and lays them
// over new projects. The dialog works on its own copy, m_own: the price buttons change that copy
// at once, while the text fields are merged into it when own() is asked. The menu command reads
// the kept file, gets edited contents from the dialog or from the hook, and writes the file when
// there is a result. newContents() and takeAtStart() read the same file for a new document and for
// the one open at start.
OwnSettings::Hook &hook()
{
    // Built on the first call, so setHook() works however early it comes. An empty function counts
    // as false, which is how the menu command knows to show the dialog.
    static OwnSettings::Hook instance;
    return instance;
}

// The parent owns the edit. The object name is more than a label: field() finds the edit by it.
QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(320);
    return edit;
}

} // namespace

// Both contents are held by value, so the dialog shows the project as it was when opened and needs
// neither argument afterwards.
OwnSettingsDialog::OwnSettingsDialog(const ProjectContents &own, const ProjectContents &project,
                                     QWidget *parent)
    : QDialog(parent)
    , m_own(OwnDefaults::ownPart(own))
    , m_project(project)
{
    setObjectName(u"OwnSettingsDialog"_s);
    setWindowTitle(u"Мои реквизиты и цены"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    m_contractor = lineEdit(this, u"contractor"_s, m_own.header.contractor);
    m_author = lineEdit(this, u"author"_s, m_own.header.author);
    m_terms = lineEdit(this, u"terms"_s, m_own.header.terms);
    form->addRow(u"Исполнитель:"_s, m_contractor);
    form->addRow(u"Составил:"_s, m_author);
    form->addRow(u"Условия оплаты:"_s, m_terms);
    auto *details = new QGroupBox(u"Реквизиты исполнителя"_s, this);
    auto *detailsLayout = new QVBoxLayout(details);
    m_details = new RequisitesForm(u"contractor"_s, m_own.header.contractorDetails, details);
    detailsLayout->addWidget(m_details);
    layout->addWidget(details);

    auto *prices = new QGroupBox(u"Цены для новых проектов"_s, this);
    auto *pricesLayout = new QHBoxLayout(prices);
    m_prices = new QLabel(prices);
    m_prices->setObjectName(u"pricesCount"_s);
    pricesLayout->addWidget(m_prices, 1);
    auto *take = new QPushButton(u"Взять цены проекта"_s, prices);
    take->setObjectName(u"takePrices"_s);
    // Decided once: m_project is a copy that does not change while the dialog is open. With no
    // prices in the project, the way to an empty list is the other button.
    take->setEnabled(!project.prices.isEmpty());
    auto *clear = new QPushButton(u"Без цен"_s, prices);
    clear->setObjectName(u"clearPrices"_s);
    pricesLayout->addWidget(take);
    pricesLayout->addWidget(clear);
    layout->addWidget(prices);
    // Prices and order settings are replaced together, here and in the clearing below, so that the
    // order settings of one list never stay with another. The header in m_own is left alone, and
    // text already typed in the fields is not lost. As m_project stays whole, prices can be taken
    // again after being cleared.
    connect(take, &QPushButton::clicked, this, [this] {
        const ProjectContents taken = OwnDefaults::ownPart(m_project);
        m_own.prices = taken.prices;
        m_own.order = taken.order;
        showPrices();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_own.prices = PriceList();
        m_own.order = OrderSettings();
        showPrices();
    });
    showPrices();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &OwnSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OwnSettingsDialog::reject);
    layout->addWidget(buttons);
}

// Called after each change of m_own.prices, as the label does not follow the list by itself.
void OwnSettingsDialog::showPrices()
{
    const int count = m_own.prices.count();
    m_prices->setText(count == 0 ? u"Новые проекты начинаются без цен."_s
                                 : u"Цен в списке: %1."_s.arg(count));
}

QLineEdit *OwnSettingsDialog::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

// Starts from m_own, which carries the prices and order settings, and puts the fields over its
// header. The edges are trimmed, so " 30 % " is kept as "30 %". m_own itself is not changed, so
// asking twice gives the same answer.
std::optional<ProjectContents> OwnSettingsDialog::own() const
{
    const std::optional<Requisites> details = m_details->details();
    if (!details)
        return std::nullopt;
    ProjectContents own = m_own;
    own.header.contractor = m_contractor->text().trimmed();
    own.header.author = m_author->text().trimmed();
    own.header.terms = m_terms->text().trimmed();
    own.header.contractorDetails = *details;
    return own;
}

// Not reaching QDialog::accept() is what keeps the dialog open. The first wrong field gets the
// focus with its text selected, ready to be typed over.
void OwnSettingsDialog::accept()
{
    if (QLineEdit *wrong = m_details->firstWrong()) {
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    QDialog::accept();
}

ProjectContents OwnSettings::newContents(const NumberFormat &format)
{
    const Result<ProjectContents> own = OwnDefaults::read(OwnDefaults::path(), format);
    // A file that is refused is told of in the dialog, which replaces it.
    return own ? OwnDefaults::applied(ProjectContents{}, own.value()) : ProjectContents{};
}

// Contents equal to the defaults leave the project untouched. Otherwise the kept parts are laid
// over what the project already holds, not over an empty one.
void OwnSettings::takeAtStart(Project &project)
{
    const ProjectContents contents = newContents(project.numberFormat());
    if (!(contents == ProjectContents{}))
        project.adoptDefaults(OwnDefaults::applied(project.contents(), contents));
}

void OwnSettings::addMenuCommand(QMenu *menu, QWidget *parent, const Project &project)
{
    menu->addSeparator();
    QAction *action = menu->addAction(u"Мои реквизиты и цены…"_s);
    action->setObjectName(u"MoiRekvizity"_s);
    // The project is captured by reference and read when the command is chosen, so the dialog gets
    // its contents of that moment; it must outlive the action's use. With `parent` as the context,
    // the connection ends when that widget is destroyed.
    QObject::connect(action, &QAction::triggered, parent, [parent, &project] {
        const QString path = OwnDefaults::path();
        const Result<ProjectContents> kept = OwnDefaults::read(path, project.numberFormat());
        if (!kept)
            MessageBox::show(parent,
                             Notice{.text = u"Файл реквизитов и цен «%1» не прочитан: %2\nСохранение "
                                            u"заменит его."_s.arg(QDir::toNativeSeparators(path),
                                                                  kept.failure().reason),
                                    .icon = Notice::Icon::Warning});
        // After a failed read the editing starts from empty contents. The file on disk stays as it
        // was until the save below, so a cancel leaves it untouched.
        const ProjectContents own = kept ? kept.value() : ProjectContents{};
        std::optional<ProjectContents> edited;
        if (hook()) {
            edited = hook()(own, project.contents());
        } else {
            OwnSettingsDialog dialog(own, project.contents(), parent);
            if (dialog.exec() == QDialog::Accepted)
                edited = dialog.own();
        }
        // Empty after a cancel, whether from the dialog or from the hook: nothing is written.
        if (!edited)
            return;
        const Result<Saved> saved = OwnDefaults::write(path, *edited, project.numberFormat());
        if (!saved)
            MessageBox::show(parent,
                             Notice{.text = u"Не удалось сохранить реквизиты и цены «%1».\n%2"_s.arg(
                                        QDir::toNativeSeparators(path), saved.failure().reason),
                                    .icon = Notice::Icon::Stop});
    });
}

// Setting an empty function brings the dialog back.
void OwnSettings::setHook(Hook newHook) { hook() = std::move(newHook); }
