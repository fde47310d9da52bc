#include "ui/filedialog.h"

#include "io/inputfile.h"
#include "ui/messagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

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
        fitDetailColumns();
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
    // Qt's widths cut the Russian type and date texts of the detail view
    // ("Тек…ент", "22.12.…"): give those two columns room for whole texts.
    void fitDetailColumns()
    {
        auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!view)
            return;
        QHeaderView *header = view->header();
        if (header->count() < 4)
            return;
        const QFontMetrics metrics(view->font());
        const int margin = 2 * metrics.averageCharWidth();
        // The type the dialog shows for the files it lists, in the user's language.
        const QString typeText =
            QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
        const int type = metrics.horizontalAdvance(typeText) + margin;
        const QString sample = QLocale::system().toString(
            QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
        const int date = metrics.horizontalAdvance(sample) + margin;
        const int grown =
            qMax(0, type - header->sectionSize(2)) + qMax(0, date - header->sectionSize(3));
        header->resizeSection(2, qMax(type, header->sectionSize(2)));
        header->resizeSection(3, qMax(date, header->sectionSize(3)));
        resize(sizeHint().width() + grown, sizeHint().height());
    }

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
