// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace Printing {

QString modulePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QStringLiteral(OBLINOR_PRINT_MODULE));
}

namespace {

struct Module
{
    PrintEntry entry = nullptr;
    QString reason; // why there is none
};

const Module &module()
{
    static const Module loaded = [] {
        const QString path = modulePath();
        // By its whole path, so that nothing is searched for; a wide path on
        // Windows, where the program's folder may have letters of no code page.
        QLibrary library(path);
        if (!library.load())
            return Module{nullptr, library.errorString()};
        if (auto entry = reinterpret_cast<PrintEntry>(library.resolve(OBLINOR_PRINT_ENTRY)))
            return Module{entry, QString()};
        return Module{nullptr,
                      QStringLiteral("в «%1» нет точки входа %2")
                          .arg(QDir::toNativeSeparators(path), QLatin1String(OBLINOR_PRINT_ENTRY))};
    }();
    return loaded;
}

} // namespace

PrintOutcome print(const PrintJob &job)
{
    const Module &printing = module();
    if (!printing.entry)
        return {PrintOutcome::Status::Unavailable, printing.reason};
    PrintOutcome outcome;
    printing.entry(job, outcome);
    return outcome;
}

} // namespace Printing
