// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filedialog.h"

#include "io/filename.h"
#include "io/inputfile.h"
#include "io/platform.h"
#include "spec/plural.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>

namespace {
const QString kInputFiles = QStringLiteral("Исходные данные (*.txt)");

FileDialog::Hook &hook()
{
    static FileDialog::Hook instance;
    return instance;
}

// The sizes in the units of the user's language ("18,10 кБ"): Qt writes
// them with the international ones ("18,10 KiB"), which no Russian
// catalogue translates. Powers of 1024 as before.
class LocalSizes : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == 1) {
            const QModelIndex source = mapToSource(index);
            if (!files->isDir(source))
                return sizeText(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static QString sizeText(qint64 bytes)
    {
        const QLocale system = QLocale::system();
        // Qt's Russian locale data says "238 байты"; a Russian says "238 байт".
        if (bytes < 1024 && system.language() == QLocale::Russian) {
            return system.toString(bytes)
                   + Plural::pick(bytes, QStringLiteral(" байт"), QStringLiteral(" байта"),
                                  QStringLiteral(" байт"));
        }
        return system.formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    }
};

// Opening a name that names no file, even with the extension added: says
// so and gives true. Nothing for a folder, which the dialog goes into.
bool refusedAsMissing(QWidget *parent, const FileDialog::Request &request, const QString &chosen)
{
    if (request.mode != FileDialog::Mode::Open || QFileInfo(chosen).isDir())
        return false;
    const QString path = withExtension(chosen, request.extension);
    if (QFileInfo(path).isFile())
        return false;
    MessageBox::show(parent, Notice{.text = QStringLiteral("Файл «%1» не найден.\n"
                                                           "Проверьте имя файла.")
                                                .arg(QDir::toNativeSeparators(path)),
                                    .icon = Notice::Icon::Warning});
    return true;
}

// The dialog in "any file" mode, so that a name without ".txt" is not
// refused as missing: opening "data" reads data.txt. On Windows the system's
// own dialog (Explorer's side bar, the desktop as the user sees it, in the
// system's language); elsewhere Qt's, in Russian whatever the desktop's
// language. Neither asks about overwriting: the save loop does.
class ProgramFileDialog : public QFileDialog
{
public:
    ProgramFileDialog(QWidget *parent, const FileDialog::Request &request)
        : QFileDialog(parent)
        , m_request(request)
    {
        if (!Platform::windowSystem().nativeFileDialogs)
            setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(request.mode == FileDialog::Mode::Save ? QFileDialog::AcceptSave
                                                             : QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite);
        setProxyModel(new LocalSizes(this));
        setNameFilter(request.nameFilter);
        const QFileInfo start(FileDialog::startPath(request.proposedPath));
        if (start.isDir()) {
            setDirectory(start.absoluteFilePath());
        } else {
            setDirectory(start.absolutePath());
            selectFile(start.fileName());
        }
        fitDetailColumns();
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && refusedAsMissing(this, m_request, chosen.constFirst()))
            return; // the dialog stays open for another name
        QFileDialog::accept();
    }

private:
    // Qt's widths cut the Russian size, type and date texts of the detail view
    // ("18,10 Ki…", "Тек…ент", "22.12.…"): give those columns room for whole
    // texts, and the dialog room for all four columns.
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
        // The widest texts each column shows, as the dialog's model writes
        // them: a size of four digits, the types of the files listed and of a
        // folder, a date and time.
        const QLocale system = QLocale::system();
        const struct
        {
            int section;
            QStringList samples;
        } columns[] = {
            {1, {system.formattedDataSize(1048565, 2, QLocale::DataSizeTraditionalFormat)}},
            {2,
             {QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
              QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms")}},
            {3, {system.toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat)}},
        };
        for (const auto &column : columns) {
            int wanted = header->sectionSizeHint(column.section);
            for (const QString &sample : column.samples)
                wanted = qMax(wanted, metrics.horizontalAdvance(sample) + margin);
            header->resizeSection(column.section, qMax(wanted, header->sectionSize(column.section)));
        }
        resize(sizeHint());
    }

    // Laid out at last: wide enough that the four columns need no scrolling,
    // as far as the screen allows.
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!view || m_widened)
            return;
        m_widened = true;
        const int needed = view->header()->length() + 2 * view->frameWidth()
                           + view->verticalScrollBar()->sizeHint().width();
        int wider = width() + qMax(0, needed - view->width());
        if (screen())
            wider = qMin(wider, screen()->availableGeometry().width());
        if (wider > width())
            resize(wider, height());
    }

    FileDialog::Request m_request;
    bool m_widened = false;
};

std::optional<QString> run(QWidget *parent, const FileDialog::Request &request)
{
    if (hook())
        return hook()(request);

    FileDialog::Request asked = request;
    for (;;) {
        ProgramFileDialog dialog(parent, asked);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        // The system's dialog closes on any name; it comes again, in the
        // folder the name was typed in, as ours would have stayed.
        if (!refusedAsMissing(parent, asked, chosen))
            return chosen;
        asked.proposedPath = QFileInfo(chosen).absolutePath();
    }
}
} // namespace

std::optional<QString> FileDialog::getOpenFileName(QWidget *parent)
{
    return run(parent, Request{Mode::Open, kInputFiles, QString()});
}

std::optional<QString> FileDialog::getOpenFileName(QWidget *parent, const QString &nameFilter,
                                                   const QString &extension)
{
    return run(parent, Request{Mode::Open, nameFilter, QString(), extension});
}

std::optional<QString> FileDialog::getSaveFileName(QWidget *parent)
{
    return run(parent, Request{Mode::Save, kInputFiles, QString()});
}

QString FileDialog::inputFiles() { return kInputFiles; }

QString FileDialog::startPath(const QString &proposedPath)
{
    if (!proposedPath.isEmpty() && QFileInfo(proposedPath).isAbsolute())
        return QDir::cleanPath(QDir::fromNativeSeparators(proposedPath));
    // Not the working folder, which for a program started from its shortcut
    // is the install folder a user may not write to.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    if (proposedPath.isEmpty())
        return documents;
    return QDir::cleanPath(documents + QLatin1Char('/') + QDir::fromNativeSeparators(proposedPath));
}

std::optional<QString> FileDialog::chooseSavePath(QWidget *parent, const SaveRequest &request)
{
    QString proposed = request.proposedPath;
    for (;;) {
        const std::optional<QString> chosen = run(parent,
                                                  Request{Mode::Save, request.nameFilter, proposed});
        if (!chosen)
            return std::nullopt;
        const QString path = withExtension(*chosen, request.extension);
        if (!QFileInfo::exists(path)
            || MessageBox::confirmReplace(parent, request.unnamedQuestion ? QString() : path))
            return path;
        if (request.proposeRefusedName)
            proposed = path;
    }
}

void FileDialog::setHook(Hook newHook) { hook() = std::move(newHook); }
