#include "ui/filedialog.h"

#include "io/inputfile.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
FileDialog::Hook &hook()
{
    static FileDialog::Hook instance;
    return instance;
}

// Qt's dialog in "any file" mode, so that a name without ".txt" is not
// refused as missing: opening "data" reads data.txt.
class InputFileDialog : public QFileDialog
{
public:
    InputFileDialog(QWidget *parent, FileDialog::Mode mode)
        : QFileDialog(parent)
        , m_mode(mode)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(mode == FileDialog::Mode::Save ? QFileDialog::AcceptSave
                                                     : QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite);
        setNameFilter(QStringLiteral("*.txt"));
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_mode == FileDialog::Mode::Open && !chosen.isEmpty()
            && !QFileInfo(chosen.constFirst()).isDir()) {
            const QString path = InputFile::withTxtExtension(chosen.constFirst());
            if (!QFileInfo(path).isFile()) {
                MessageBox::show(this, Notice{QStringLiteral("Файл «%1» не найден.\n"
                                                             "Проверьте имя файла.")
                                                  .arg(QDir::toNativeSeparators(path)),
                                              Notice::applicationTitle(),
                                              Notice::Icon::Warning});
                return; // the dialog stays open for another name
            }
        }
        QFileDialog::accept();
    }

private:
    FileDialog::Mode m_mode;
};

std::optional<QString> run(QWidget *parent, FileDialog::Mode mode)
{
    if (hook())
        return hook()(mode);

    InputFileDialog dialog(parent, mode);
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
