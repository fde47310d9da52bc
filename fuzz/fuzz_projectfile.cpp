// SPDX-License-Identifier: GPL-3.0-or-later
// The project file's reader: any bytes give a project or a refusal with a
// reason, never a crash; whatever reads saves without a refusal (in each of
// a rotating set of locales, the C library's a comma one where it can be
// had), reads back equal to itself, and calculates and prices as the window
// would, without a sanitizer's report.
#include "fuzzcheck.h"

#include "io/projectfile.h"
#include "spec/project.h"

#include <QCoreApplication>
#include <QLocale>

#include <clocale>
#include <iterator>

namespace {

const char *const kLocales[] = {"C", "ru_RU", "de_CH"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // As the window program runs for a Russian user, where the machine has
    // the locale (LOCPATH or the system's): printf and strtod write commas.
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the locale the rest is saved in.
    const char *saving = kLocales[data[0] % std::size(kLocales)];
    const NumberFormat format = NumberFormat::of(QLocale(QLatin1String(saving)));
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const Result<ProjectContents> read = ProjectFile::decode(bytes, format);
    if (!read) {
        FUZZ_CHECK(!read.failure().reason.isEmpty(), "a refusal without a reason");
        return 0;
    }
    const ProjectContents &contents = read.value();
    const Result<QByteArray> saved = ProjectFile::encode(contents, format);
    FUZZ_CHECK(saved, "a project read is refused at save in %s: %s", saving,
               qPrintable(saved.failure().reason));
    FUZZ_CHECK(saved.value().size() <= MaxReadSize, "saved larger than a read takes");
    // The file is the same whatever the user's format.
    const Result<QByteArray> inC = ProjectFile::encode(contents, NumberFormat::c());
    FUZZ_CHECK(inC && inC.value() == saved.value(), "the bytes saved in %s differ from C's", saving);
    const Result<ProjectContents> again = ProjectFile::decode(saved.value(), format);
    FUZZ_CHECK(again, "a saved project is refused: %s", qPrintable(again.failure().reason));
    FUZZ_CHECK(again.value() == contents, "a saved project reads back otherwise in %s", saving);

    Project project(format);
    project.reset(contents, QString());
    if (project.calculate()) {
        const Estimate estimate = project.estimate();
        (void)estimate.grid();
    } else {
        FUZZ_CHECK(!project.failureReason().isEmpty() || !project.facadesAreTheSource(),
                   "a house failed without a reason");
    }
    return 0;
}
