#include "ui/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString kInputFiles = QStringLiteral("*.txt");

FileDialog::Hook &hook()
{
    static FileDialog::Hook instance;
    return instance;
}

std::optional<QString> run(QWidget *parent, const FileDialog::Request &request)
{
    if (hook())
        return hook()(request);

    const bool save = request.mode == FileDialog::Mode::Save;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(request.nameFilter);
    if (!request.proposedPath.isEmpty()) {
        const QFileInfo proposed(request.proposedPath);
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

std::optional<QString> FileDialog::getOpenFileName(QWidget *parent)
{
    return run(parent, Request{Mode::Open, kInputFiles, QString()});
}

std::optional<QString> FileDialog::getSaveFileName(QWidget *parent)
{
    return run(parent, Request{Mode::Save, kInputFiles, QString()});
}

std::optional<QString> FileDialog::getSaveFileName(QWidget *parent, const QString &nameFilter,
                                                   const QString &proposedPath)
{
    return run(parent, Request{Mode::Save, nameFilter, proposedPath});
}

void FileDialog::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}
