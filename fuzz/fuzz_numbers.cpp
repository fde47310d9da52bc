// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: any value in the format of any locale Qt knows writes a text
// that reads back as itself, and any text that reads as a number writes one
// that does.
//
// Input: two bytes choose the locale, eight are the value's bits, the rest
// is a text (UTF-8 after an even byte, UTF-16 after an odd one).
#include "fuzzcheck.h"

#include "spec/numbers.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QList<QLocale> &locales()
{
    static const QList<QLocale> all = QLocale::matchingLocales(
        QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    return all;
}

void checkReadsBack(double value, const char *what, const QLocale &locale, const NumberFormat &format)
{
    const QString text = NumberToText(value, format);
    const std::optional<double> back = TextToNumber(text, format);
    FUZZ_CHECK(back, "%s %.17g wrote \"%s\" in %s, which does not read back", what, value,
               qPrintable(text), qPrintable(locale.name()));
    const double allowed = std::max(std::fabs(value) * 1e-14,
                                    std::numeric_limits<double>::denorm_min());
    FUZZ_CHECK(std::fabs(*back - value) <= allowed, "%.17g wrote \"%s\", read as %.17g", value,
               qPrintable(text), *back);
    FUZZ_CHECK(NumberToText(*back, format) == text, "\"%s\" reads as %.17g, which writes \"%s\"",
               qPrintable(text), *back, qPrintable(NumberToText(*back, format)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    locales();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 10)
        return 0;
    const unsigned pick = unsigned(data[0]) | unsigned(data[1]) << 8;
    const QLocale &locale = locales()[int(pick % unsigned(locales().size()))];
    const NumberFormat format = NumberFormat::of(locale);

    double value = 0;
    std::memcpy(&value, data + 2, sizeof value);
    if (std::isfinite(value))
        checkReadsBack(value, "value", locale, format);

    const uint8_t *rest = data + 10;
    const size_t restSize = size - 10;
    const QString text = (data[9] & 1) == 0
                             ? QString::fromUtf8(reinterpret_cast<const char *>(rest),
                                                 qsizetype(restSize))
                             : QString(reinterpret_cast<const QChar *>(rest), qsizetype(restSize / 2));
    if (const std::optional<double> read = TextToNumber(text, format)) {
        FUZZ_CHECK(std::isfinite(*read), "\"%s\" read as %.17g", qPrintable(text), *read);
        checkReadsBack(*read, "text read as", locale, format);
    }
    return 0;
}
