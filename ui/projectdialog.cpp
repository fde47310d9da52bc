// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/projectdialog.h"

#include "ui/fieldcolour.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kDateForm = u"dd.MM.yyyy"_s;

struct FieldInfo
{
    const char *objectName;
    const char16_t *label;
    QString ProjectHeader::*text; // none for the date
};
// In the order the documents show them.
constexpr FieldInfo kFields[] = {
    {"object", u"Объект:", &ProjectHeader::object},
    {"address", u"Адрес:", &ProjectHeader::address},
    {"customer", u"Заказчик:", &ProjectHeader::customer},
    {"contractor", u"Исполнитель:", &ProjectHeader::contractor},
    {"number", u"Номер сметы:", &ProjectHeader::number},
    {"date", u"Дата:", nullptr},
    {"author", u"Составил:", &ProjectHeader::author},
};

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
    auto *form = new QFormLayout(this);
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const FieldInfo &info = kFields[i];
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(info.objectName));
        edit->setMinimumWidth(320);
        if (info.text) {
            edit->setText(header.*(info.text));
        } else {
            edit->setText(header.date.isValid() ? header.date.toString(kDateForm) : QString());
            edit->setPlaceholderText(u"дд.мм.гггг — пусто: дата отчёта"_s);
            connect(edit, &QLineEdit::textChanged, edit,
                    [edit](const QString &text) { markRefused(edit, dateOf(text).has_value()); });
        }
        m_fields[i] = edit;
        form->addRow(QString::fromUtf16(info.label), edit);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProjectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProjectDialog::reject);
    form->addRow(buttons);
}

QLineEdit *ProjectDialog::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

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
        header.date = *date;
    }
    return header;
}

void ProjectDialog::accept()
{
    if (!header()) {
        // The red field says what is wrong; the dialog stays with it.
        QLineEdit *date = field(u"date"_s);
        date->setFocus();
        date->selectAll();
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
    return dialog.header();
}

void ProjectDialog::setHook(Hook newHook) { hook() = std::move(newHook); }
