// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "io/projectfile.h"
#include "report/messages.h"
#include "ui/fasadywindow.h"
#include "ui/filedialog.h"
#include "ui/form2.h"
#include "ui/messagebox.h"
#include "ui/ownsettings.h"
#include "ui/projectdialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

// The project: one file for the inputs, the prices and the header.

namespace {

// Runs the project commands of the main window: it builds their menu, keeps the title in step and
// moves the document between m_project and its file. New and open first pass settleUnsavedChanges,
// which may itself save, then replace the whole document through m_project.reset and refill the
// input window if it exists. Both saves write m_project.contents() and call markSaved only when
// the write succeeded. Open and save as share m_lastProjectFolder, which decides where the next
// save as begins.
const QString kProjectFiles = u"Проект Облинора (*.oblinor)"_s;
const QString kCaption = u"Спецификация \"Облинор\""_s;

// A name for a file made of the object's name: what no file system takes
// in a name becomes a low line.
QString fileNameOf(const QString &object)
{
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    QString name = object.trimmed();
    // An object called "Дом 5/7." becomes "Дом 5_7." here and "Дом 5_7" after the loop below.
    name.replace(unsafe, u"_"_s);
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1); // Windows drops them, and the extension with them
    // A blank name, or one of dots and spaces only, has nothing left by now, and a file name may
    // not be empty.
    return name.isEmpty() ? u"Проект"_s : name;
}

} // namespace

void Form1::addProjectMenu(QMenuBar *bar)
{
    QMenu *menu = bar->addMenu(u"Проект"_s);
    menu->setObjectName(u"Proekt"_s);
    struct Command
    {
        const char *name;
        QString text;
        QKeySequence key;
        void (Form1::*run)();
    };
    const Command commands[] = {
        {"ProektNovy", u"Новый"_s, QKeySequence::New, &Form1::newProject},
        {"ProektOtkryt", u"Открыть…"_s, QKeySequence::Open, &Form1::openProjectFile},
        {"ProektSohranit", u"Сохранить"_s, QKeySequence::Save, nullptr},
        {"ProektSohranitKak", u"Сохранить как…"_s, QKeySequence(u"Ctrl+Shift+S"_s), nullptr},
        {"ProektSvoistva", u"Свойства…"_s, QKeySequence(), &Form1::editProperties},
    };
    for (const Command &command : commands) {
        if (command.key.isEmpty())
            menu->addSeparator();
        QAction *action = menu->addAction(command.text);
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.key);
        if (command.run)
            connect(action, &QAction::triggered, this, command.run);
    }
    // The saves answer whether they saved, which the menu does not need.
    connect(findChild<QAction *>(u"ProektSohranit"_s), &QAction::triggered, this,
            [this] { saveProject(); });
    connect(findChild<QAction *>(u"ProektSohranitKak"_s), &QAction::triggered, this,
            [this] { saveProjectAs(); });
    OwnSettings::addMenuCommand(menu, this, m_project);
    menu->setToolTipsVisible(true);
}

void Form1::refreshCaption()
{
    QString caption = kCaption;
    // A project without a file shows the bare caption; one with a file adds its name, and « — по
    // фасадам» comes last when the facades are the source.
    if (!m_project.filePath().isEmpty())
        caption += u" — "_s + m_project.displayName();
    if (m_project.facadesAreTheSource())
        caption += u" — по фасадам"_s;
    setWindowTitle(caption);
}

bool Form1::settleUnsavedChanges()
{
    // The facades typed and not yet applied are the user's work as much as the document.
    const bool unappliedFacades = m_fasadyWindow && m_fasadyWindow->hasUnappliedEdits();
    if (!m_project.needsSaveQuestion() && !unappliedFacades)
        return true;
    // Above the input window when that is up, so that the question is seen.
    QWidget *asker = m_inputWindow && m_inputWindow->isVisible()
                         ? static_cast<QWidget *>(m_inputWindow.get())
                         : this;
    const MessageBox::Answer answer = MessageBox::show(
        asker,
        Notice{.text = u"Сохранить изменения в проекте «%1»?"_s.arg(m_project.displayName()),
               .icon = Notice::Icon::Question},
        MessageBox::Buttons::YesNoCancel, MessageBox::Answer::Yes);
    switch (answer) {
    case MessageBox::Answer::Yes:
        // Saved as typed: a facade the window refuses stops the save, and says why.
        if (unappliedFacades && !m_fasadyWindow->applyEdits())
            return false;
        return saveProject();
    case MessageBox::Answer::No: return true;
    case MessageBox::Answer::Ok:
    case MessageBox::Answer::Cancel: break;
    }
    return false;
}

void Form1::newProject()
{
    if (!settleUnsavedChanges())
        return;
    m_project.reset(OwnSettings::newContents(m_project.numberFormat()),
                    QString()); // the builder's own details and prices
}

void Form1::openProjectFile()
{
    if (!settleUnsavedChanges())
        return;
    const std::optional<QString> chosen = FileDialog::getOpenFileName(
        this, kProjectFiles, ProjectFile::Extension.toString());
    if (!chosen)
        return;
    // The result is not needed: openProject has already shown any refusal.
    openProject(ProjectFile::withProjectExtension(*chosen));
}

bool Form1::openProject(const QString &path)
{
    QStringList notices; // what the program reads otherwise than the version that wrote it
    const Result<ProjectContents> contents = ProjectFile::open(path, m_project.numberFormat(),
                                                               nullptr, &notices);
    m_lastProjectFolder = QFileInfo(path).absolutePath();
    if (!contents) {
        // A refused file changes nothing.
        MessageBox::show(this, Report::projectOpenFailed(contents.failure()));
        return false;
    }
    m_project.reset(contents.value(), path);
    if (!notices.isEmpty()) {
        MessageBox::show(this, Notice{.text = u"Проект «%1»: %2."_s.arg(m_project.displayName(),
                                                                        notices.join(u"; "_s)),
                                      .icon = Notice::Icon::Information});
    }
    // Its bill at once, as «Выполнить расчёт» gives it: an opened project is not an empty table.
    runCalculation();
    return true;
}

bool Form1::saveProject()
{
    if (m_project.filePath().isEmpty())
        return saveProjectAs();
    const QString path = m_project.filePath();
    const Result<Saved> saved = ProjectFile::save(path, m_project.contents(), m_project.numberFormat());
    if (saved)
        m_project.markSaved(path);
    MessageBox::tell(this, Report::projectNotice(path, saved));
    return bool(saved);
}

bool Form1::saveProjectAs()
{
    QString folder = m_lastProjectFolder;
    if (folder.isEmpty() && !m_project.filePath().isEmpty())
        folder = QFileInfo(m_project.filePath()).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString proposed = QDir(folder).filePath(fileNameOf(m_project.header().object)
                                                   + ProjectFile::Extension.toString());
    const std::optional<QString> path = FileDialog::chooseSavePath(
        this, {kProjectFiles, QDir::toNativeSeparators(proposed), ProjectFile::Extension.toString()});
    if (!path)
        return false;
    m_lastProjectFolder = QFileInfo(*path).absolutePath();
    const Result<Saved> saved = ProjectFile::save(*path, m_project.contents(),
                                                  m_project.numberFormat());
    if (saved)
        m_project.markSaved(*path);
    MessageBox::tell(this, Report::projectNotice(*path, saved));
    return bool(saved);
}

void Form1::editProperties()
{
    // Without a header from the dialog the project is left untouched.
    if (const std::optional<ProjectHeader> header = ProjectDialog::edit(this, m_project.header()))
        m_project.setHeader(*header);
}
