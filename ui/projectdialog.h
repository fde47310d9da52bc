// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/project.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class RequisitesForm;

// «Свойства проекта»: the header's fields, labelled, the dates as
// дд.мм.гггг, the payment terms; the contractor's and the customer's details
// on tabs of their own. OK is refused while a date is neither empty nor a
// date, or a number of the details has the wrong count of digits.
class ProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProjectDialog(const ProjectHeader &header, QWidget *parent = nullptr);

    // The header the fields give; none while the date is not a date.
    std::optional<ProjectHeader> header() const;
    QLineEdit *field(const QString &objectName) const;

    void accept() override;

    // The dialog, modal, until OK (the header) or a cancel (none). With a
    // hook set, no dialog is shown: the hook answers.
    static std::optional<ProjectHeader> edit(QWidget *parent, const ProjectHeader &header);
    using Hook = std::function<std::optional<ProjectHeader>(const ProjectHeader &)>;
    static void setHook(Hook hook);

private:
    std::array<QLineEdit *, 9> m_fields{};
    RequisitesForm *m_contractor = nullptr;
    RequisitesForm *m_customer = nullptr;
};
