// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/owndefaults.h"

#include "io/projectfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Holds the folder that setFolder() sets and path() reads; empty means none is set.
QString &chosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void OwnDefaults::setFolder(const QString &folder) { chosenFolder() = folder; }

QString OwnDefaults::path()
{
    const QString folder = chosenFolder().isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                               : chosenFolder();
    return folder + QStringLiteral("/own.oblinor");
}

ProjectContents OwnDefaults::ownPart(const ProjectContents &from)
{
    // Applying onto fresh defaults keeps the choice of own parts in applied() alone, so read(),
    // write() and isEmpty() follow any change made there.
    return applied(ProjectContents{}, from);
}

ProjectContents OwnDefaults::applied(ProjectContents to, const ProjectContents &own)
{
    to.header.contractor = own.header.contractor;
    to.header.contractorDetails = own.header.contractorDetails;
    to.header.author = own.header.author;
    to.header.terms = own.header.terms;
    // Replaces the whole price set: a row priced in `to` but not in `own` loses its price.
    to.prices = own.prices;
    // A price is a price of its purchase unit: the two go together.
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        // A row without an own price keeps the unit `to` had, so through ownPart() a changed unit
        // alone is dropped and isEmpty() ignores it.
        if (own.prices.priceOfRow(row))
            to.order.units[std::size_t(row)] = own.order.units[std::size_t(row)];
    }
    return to;
}

bool OwnDefaults::isEmpty(const ProjectContents &own) { return ownPart(own) == ProjectContents{}; }

Result<ProjectContents> OwnDefaults::read(const QString &path, const NumberFormat &format)
{
    // No file yet is a normal start, not a failure.
    if (!QFileInfo::exists(path))
        return ProjectContents{};
    const Result<ProjectContents> read = ProjectFile::open(path, format);
    if (!read)
        return read.failure();
    // Whatever else the project file holds is dropped here.
    return ownPart(read.value());
}

Result<Saved> OwnDefaults::write(const QString &path, const ProjectContents &own,
                                 const NumberFormat &format)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Failure{
            path,
            QStringLiteral("не удалось создать папку «%1»").arg(QDir::toNativeSeparators(folder))};
    return ProjectFile::save(path, ownPart(own), format);
}
