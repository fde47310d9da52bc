#include "ui/filedialog.h"

#include "io/filename.h"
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
const QString kInputFiles = QStringLiteral("*.txt");

FileDialog::Hook &hook()
{
    static FileDialog::Hook instance;
    return instance;
}

// Qt's dialog in "any file" mode, so that a name without ".txt" is not
// refused as missing: opening "data" reads data.txt.
class ProgramFileDialog : public QFileDialog
{
public:
    ProgramFileDialog(QWidget *parent, const FileDialog::Request &request)
        : QFileDialog(parent)
        , m_mode(request.mode)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(m_mode == FileDialog::Mode::Save ? QFileDialog::AcceptSave
                                                       : QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite);
        setNameFilter(request.nameFilter);
        if (!request.proposedPath.isEmpty()) {
            const QFileInfo proposed(request.proposedPath);
            setDirectory(proposed.absolutePath());
            selectFile(proposed.fileName());
        }
        fitDetailColumns();
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_mode == FileDialog::Mode::Open && !chosen.isEmpty()
            && !QFileInfo(chosen.constFirst()).isDir()) {
            const QString path = withExtension(chosen.constFirst(), u".txt");
            if (!QFileInfo(path).isFile()) {
                MessageBox::show(this, Notice{.text = QStringLiteral("Файл «%1» не найден.\n"
                                                                     "Проверьте имя файла.")
                                                          .arg(QDir::toNativeSeparators(path)),
                                              .icon = Notice::Icon::Warning});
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
        const QString typeText = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
        const int type = metrics.horizontalAdvance(typeText) + margin;
        const QString sample = QLocale::system().toString(
            QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
        const int date = metrics.horizontalAdvance(sample) + margin;
        const int grown = qMax(0, type - header->sectionSize(2))
                          + qMax(0, date - header->sectionSize(3));
        header->resizeSection(2, qMax(type, header->sectionSize(2)));
        header->resizeSection(3, qMax(date, header->sectionSize(3)));
        resize(sizeHint().width() + grown, sizeHint().height());
    }

    FileDialog::Mode m_mode;
};

std::optional<QString> run(QWidget *parent, const FileDialog::Request &request)
{
    if (hook())
        return hook()(request);

    ProgramFileDialog dialog(parent, request);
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

QString FileDialog::inputFiles() { return kInputFiles; }

std::optional<QString> FileDialog::chooseSavePath(QWidget *parent, const SaveRequest &request)
{
    QString proposed = request.proposedPath;
    for (;;) {
        const std::optional<QString> chosen = run(parent,
                                                  Request{Mode::Save, request.nameFilter, proposed});
        if (!chosen)
            return std::nullopt;
        const QString path = withExtension(*chosen, request.extension);
        if (!QFileInfo::exists(path) || MessageBox::confirmReplace(parent))
            return path;
        if (request.proposeRefusedName)
            proposed = path;
    }
}

void FileDialog::setHook(Hook newHook) { hook() = std::move(newHook); }
