// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printing.h"

#ifdef OBLINOR_PRINT_MODULE
#include "io/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#endif

namespace Printing {

#ifdef OBLINOR_PRINT_MODULE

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
        const Result<void *> library = Platform::openLibrary(QFile::encodeName(path).constData());
        if (!library)
            return Module{nullptr, library.failure().reason};
        if (void *entry = Platform::librarySymbol(library.value(), OBLINOR_PRINT_ENTRY))
            return Module{reinterpret_cast<PrintEntry>(entry), QString()};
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

#else

QString modulePath() { return QString(); }

PrintOutcome print(const PrintJob &job) { return runPrintJob(job); }

#endif

} // namespace Printing
