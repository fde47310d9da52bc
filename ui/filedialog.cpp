#include "ui/filedialog.h"

#include <QFileDialog>

namespace {
FileDialog::Hook &hook()
{
    static FileDialog::Hook instance;
    return instance;
}

std::optional<QString> run(QWidget *parent, FileDialog::Mode mode)
{
    if (hook())
        return hook()(mode);

    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode == FileDialog::Mode::Save ? QFileDialog::AcceptSave
                                                        : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == FileDialog::Mode::Save ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QStringLiteral("*.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

std::optional<QString> FileDialog::getOpenFileName(QWidget *parent)
{
    return run(parent, Mode::Open);
}

std::optional<QString> FileDialog::getSaveFileName(QWidget *parent)
{
    return run(parent, Mode::Save);
}

void FileDialog::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}
