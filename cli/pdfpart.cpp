// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdfpart.h"

#include "io/platform.h"
#include "spec/version.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const Cli::PdfPart *g_part = nullptr;
QString g_missing;

} // namespace

void Cli::usePdfPart(const PdfPart *part, const QString &missing)
{
    g_part = part;
    g_missing = missing;
}

const Cli::PdfPart *Cli::pdfPart() { return g_part; }

Result<> Cli::writePdf(const ReportSource &source, QIODevice &device)
{
    if (!g_part)
        return Failure{QString(),
                       g_missing.isEmpty() ? QStringLiteral("модуль PDF не загружен") : g_missing};
    return g_part->writePage(source, device);
}

Result<const Cli::PdfPart *> Cli::loadPdfPart()
{
    // Only the program's own folders: never the current one, never a path
    // from the environment, so that no file put in the way is run.
    const std::optional<QString> folder = Platform::programFolder();
    if (!folder)
        return Failure{QString(), QStringLiteral("не удаётся найти папку программы")};
    QStringList candidates{
        QDir::cleanPath(*folder + QLatin1Char('/') + QStringLiteral(OBLINOR_CLI_PDF_FOLDER))};
    if (candidates.first() != QDir::cleanPath(*folder))
        candidates << QDir::cleanPath(*folder); // the build folder keeps it beside the program
    QString reason;
    for (const QString &candidate : candidates) {
        const QString path = candidate + QLatin1Char('/') + QStringLiteral(OBLINOR_CLI_PDF_MODULE);
        if (!QFileInfo(path).isFile())
            continue;
        // Kept loaded to the end (a QLibrary's end does not unload it): the
        // application it makes lives that long.
        static QLibrary library;
        library.setFileName(path);
        using Entry = const PdfPart *(*)(const char *version);
        if (const auto entry = reinterpret_cast<Entry>(library.resolve(PdfPartEntry))) {
            // A module of another version would not match these structures.
            if (const PdfPart *part = entry(OBLINOR_VERSION))
                return part;
            reason = QStringLiteral("модуль PDF %1 другой версии").arg(QDir::toNativeSeparators(path));
        } else {
            reason = QStringLiteral("модуль PDF не загружается: %1").arg(library.errorString());
        }
        library.unload();
        return Failure{QString(), reason};
    }
    return Failure{QString(), QStringLiteral("нет модуля PDF %1 в %2")
                                  .arg(QStringLiteral(OBLINOR_CLI_PDF_MODULE),
                                       QDir::toNativeSeparators(candidates.first()))};
}
