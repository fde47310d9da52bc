// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/projectdialog.h"

#include "ui/fieldcolour.h"
#include "ui/requisitesform.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Edits a project's header in a dialog driven by one table, kFields: the constructor builds an
// edit for each row, header() reads them back, and accept() looks through them for a wrong date.
// An edit in m_fields has the index of its row, which ties the three together. The two parties'
// details live in forms on their own tabs and are asked separately. edit() is the way in: it shows
// the dialog, or lets the hook answer.
const QString kDateForm = u"dd.MM.yyyy"_s;

// A row points at either a text member or a date member of the header, and the other pointer is
// null; the code tests `text` or `date` to tell which. The object name is also what field() looks
// for. The table has nine rows, the size of m_fields in the header, and the two must change
// together.
struct FieldInfo
{
    const char *objectName;
    const char16_t *label;
    QString ProjectHeader::*text; // none for a date
    QDate ProjectHeader::*date = nullptr;
};
// In the order the documents show them.
constexpr FieldInfo kFields[] = {
    {"object", u"Объект:", &ProjectHeader::object},
    {"address", u"Адрес:", &ProjectHeader::address},
    {"customer", u"Заказчик:", &ProjectHeader::customer},
    {"contractor", u"Исполнитель:", &ProjectHeader::contractor},
    {"number", u"Номер сметы:", &ProjectHeader::number},
    {"date", u"Дата:", nullptr, &ProjectHeader::date},
    {"author", u"Составил:", &ProjectHeader::author},
    {"validUntil", u"Смета действительна до:", nullptr, &ProjectHeader::validUntil},
    {"terms", u"Условия оплаты:", &ProjectHeader::terms},
};

// Three answers: blank text gives a null QDate, which is a valid answer meaning no date; a real
// date gives that date; anything else gives nullopt. So "31.02" of whatever year is refused, while
// "  " is not. Callers must test the optional, not QDate::isValid(), or an empty field would be
// refused.
std::optional<QDate> dateOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    const QDate date = QDate::fromString(text.trimmed(), kDateForm);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

ProjectDialog::Hook &hook()
{
    static ProjectDialog::Hook instance;
    return instance;
}

} // namespace

ProjectDialog::ProjectDialog(const ProjectHeader &header, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"ProjectDialog"_s);
    setWindowTitle(u"Свойства проекта"_s);
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"tabs"_s);
    layout->addWidget(tabs);
    auto *page = new QWidget(tabs);
    auto *form = new QFormLayout(page);
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const FieldInfo &info = kFields[i];
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(info.objectName));
        edit->setMinimumWidth(320);
        if (info.text) {
            // The pointer to member picks the header's field, so one loop serves them all.
            edit->setText(header.*(info.text));
        } else {
            const QDate date = header.*(info.date);
            // A null date is shown as an empty field, which dateOf() reads back as a null date.
            edit->setText(date.isValid() ? date.toString(kDateForm) : QString());
            edit->setPlaceholderText(info.date == &ProjectHeader::date
                                         ? u"дд.мм.гггг — пусто: дата отчёта"_s
                                         : u"дд.мм.гггг"_s);
            // Connected after the first setText(), which therefore marks nothing. The edit is also
            // the context object, so the connection goes with it.
            connect(edit, &QLineEdit::textChanged, edit,
                    [edit](const QString &text) { markRefused(edit, dateOf(text).has_value()); });
        }
        m_fields[i] = edit;
        form->addRow(QString::fromUtf16(info.label), edit);
    }
    tabs->addTab(page, u"Смета"_s);
    m_contractor = new RequisitesForm(u"contractor"_s, header.contractorDetails, tabs);
    tabs->addTab(m_contractor, u"Реквизиты исполнителя"_s);
    m_customer = new RequisitesForm(u"customer"_s, header.customerDetails, tabs);
    tabs->addTab(m_customer, u"Реквизиты заказчика"_s);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProjectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProjectDialog::reject);
    layout->addWidget(buttons);
}

QLineEdit *ProjectDialog::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

// All or nothing: one date that cannot be read, or details refused by either form, and no header
// is returned. Texts are trimmed, and a blank date comes back as a null QDate.
std::optional<ProjectHeader> ProjectDialog::header() const
{
    ProjectHeader header;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const QString text = m_fields[i]->text();
        if (kFields[i].text) {
            header.*(kFields[i].text) = text.trimmed();
            continue;
        }
        const std::optional<QDate> date = dateOf(text);
        if (!date)
            return std::nullopt;
        header.*(kFields[i].date) = *date;
    }
    const std::optional<Requisites> contractor = m_contractor->details();
    const std::optional<Requisites> customer = m_customer->details();
    if (!contractor || !customer)
        return std::nullopt;
    header.contractorDetails = *contractor;
    header.customerDetails = *customer;
    return header;
}

// Uses header() as the test, so the dialog closes with OK only when there is a header to return.
void ProjectDialog::accept()
{
    if (!header()) {
        // The red field says what is wrong; the dialog stays with it, on its tab.
        QLineEdit *wrong = nullptr;
        // The search follows the order of the tabs: the table's fields, the contractor, then the
        // customer. Only date rows are tried, as header() takes text of any kind.
        for (std::size_t i = 0; i < std::size(kFields) && !wrong; ++i) {
            if (kFields[i].date && !dateOf(m_fields[i]->text()))
                wrong = m_fields[i];
        }
        if (!wrong)
            wrong = m_contractor->firstWrong();
        if (!wrong)
            wrong = m_customer->firstWrong();
        auto *tabs = findChild<QTabWidget *>(u"tabs"_s);
        // The tab holding the field is brought forward before the focus is set, so that the user
        // sees the field. With no field found the loop does not run.
        for (int t = 0; wrong && t < tabs->count(); ++t) {
            if (tabs->widget(t)->isAncestorOf(wrong))
                tabs->setCurrentIndex(t);
        }
        if (wrong) {
            wrong->setFocus();
            wrong->selectAll();
        }
        return;
    }
    QDialog::accept();
}

std::optional<ProjectHeader> ProjectDialog::edit(QWidget *parent, const ProjectHeader &header)
{
    if (hook())
        return hook()(header);
    ProjectDialog dialog(header, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The widgets are still alive after exec(), so the fields can be read here.
    return dialog.header();
}

void ProjectDialog::setHook(Hook newHook) { hook() = std::move(newHook); }
