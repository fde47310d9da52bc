// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/module.h"

#include "io/platform.h"
#include "spec/version.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

Result<const void *> Module::open(const QString &file, const char *entry)
{
    const std::optional<QString> folder = Platform::programFolder();
    if (!folder)
        return Failure{QString(), QStringLiteral("не удаётся найти папку программы")};
    // Where the install puts it, then beside the program, as the build folder keeps it.
    QStringList candidates{
        QDir::cleanPath(*folder + QLatin1Char('/') + QStringLiteral(OBLINOR_MODULE_FOLDER))};
    if (candidates.first() != QDir::cleanPath(*folder))
        candidates << QDir::cleanPath(*folder);
    for (const QString &candidate : candidates) {
        const QString path = candidate + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile())
            continue;
        // One library object for each module, kept to the end (a QLibrary's
        // end does not unload it): what the module made may live that long.
        auto library = std::make_unique<QLibrary>(path);
        QString reason;
        if (const auto function = reinterpret_cast<Entry>(library->resolve(entry))) {
            if (const void *answer = function(OBLINOR_VERSION)) {
                static std::vector<std::unique_ptr<QLibrary>> opened;
                opened.push_back(std::move(library));
                return answer;
            }
            reason = QStringLiteral("модуль %1 другой версии").arg(QDir::toNativeSeparators(path));
        } else {
            reason = QStringLiteral("модуль %1 не загружается: %2")
                         .arg(QDir::toNativeSeparators(path), library->errorString());
        }
        library->unload();
        return Failure{QString(), reason};
    }
    QStringList folders;
    for (const QString &candidate : candidates)
        folders << QDir::toNativeSeparators(candidate);
    return Failure{QString(),
                   QStringLiteral("нет модуля %1 в %2").arg(file, folders.join(QStringLiteral(" и ")))};
}
