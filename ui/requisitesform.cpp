// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/requisitesform.h"

#include "ui/fieldcolour.h"

#include <QFormLayout>
#include <QLineEdit>

// Builds one labelled line edit per entry of Requisites::members() and checks each text as it
// changes. m_fields is filled in that same order, so firstWrong() and details() can pair field i
// with member i by position alone; a field added out of order would be read into another member.
RequisitesForm::RequisitesForm(const QString &prefix, const Requisites &details, QWidget *parent)
    : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    for (const Requisites::Member &member : Requisites::members()) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(prefix + QLatin1Char('.') + QString::fromUtf16(member.key));
        edit->setMinimumWidth(320);
        edit->setText(details.*(member.text));
        // Captures the member by reference and runs for as long as the field lives, so members()
        // must hand out lasting storage.
        const auto check = [edit, &member](const QString &text) {
            const std::optional<QString> problem = Requisites::problem(member, text);
            colourField(edit, !problem);
            edit->setToolTip(problem.value_or(QString()));
        };
        check(edit->text());
        connect(edit, &QLineEdit::textChanged, edit, check);
        m_fields.push_back(edit);
        form->addRow(QString::fromUtf16(member.caption) + QLatin1Char(':'), edit);
    }
}

std::optional<Requisites> RequisitesForm::details() const
{
    if (firstWrong())
        return std::nullopt;
    Requisites details;
    // Trimming happens only here: the fields keep the spaces typed.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        details.*(Requisites::members()[i].text) = m_fields[i]->text().trimmed();
    return details;
}

QLineEdit *RequisitesForm::firstWrong() const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (Requisites::problem(Requisites::members()[i], m_fields[i]->text()))
            return m_fields[i];
    }
    return nullptr;
}
