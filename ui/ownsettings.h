// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/project.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class RequisitesForm;

// «Мои реквизиты и цены…»: the builder's own name, details, the author of
// the estimates and the payment terms, and the default prices (those of the
// open project taken, or none), which every new project starts with; kept
// in OwnDefaults::path().
class OwnSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `own`: what is kept; `project`: the open document, whose prices the
    // dialog may take.
    OwnSettingsDialog(const ProjectContents &own, const ProjectContents &project,
                      QWidget *parent = nullptr);

    // What the fields give; none while a number of the details is wrong.
    std::optional<ProjectContents> own() const;
    QLineEdit *field(const QString &objectName) const;

    void accept() override;

private:
    void showPrices();

    ProjectContents m_own;
    ProjectContents m_project;
    QLineEdit *m_contractor = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_terms = nullptr;
    RequisitesForm *m_details = nullptr;
    QLabel *m_prices = nullptr;
};

namespace OwnSettings {

// A new project: the program's defaults with the builder's own kept parts.
ProjectContents newContents(const NumberFormat &format);
// The kept parts taken by the document at start-up, as unchanged.
void takeAtStart(Project &project);
// Adds «Мои реквизиты и цены…» to `menu`: the dialog, then the save.
void addMenuCommand(QMenu *menu, QWidget *parent, const Project &project);

// With a hook set, no dialog is shown: the hook answers (own, project).
using Hook =
    std::function<std::optional<ProjectContents>(const ProjectContents &, const ProjectContents &)>;
void setHook(Hook hook);

} // namespace OwnSettings
