// SPDX-License-Identifier: GPL-3.0-or-later
// The price list's reader: any bytes, in a rotating set of locales, give
// prices within the money's range or a refusal with a reason (one that
// names a line names one the bytes have); whatever reads, saved again in
// each of the locales, reads back to the same prices.
#include "fuzzcheck.h"

#include "io/pricefile.h"
#include "spec/catalogue.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <iterator>

namespace {

Result<PriceFile::Contents> readAll(const QByteArray &bytes, const NumberFormat &format)
{
    return readBytes(bytes, [&format](QIODevice &device) { return PriceFile::read(device, format); });
}

const char *const kLocales[] = {"C", "ru_RU", "de_CH"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the locale the rest is read in.
    const char *reading = kLocales[data[0] % std::size(kLocales)];
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const Result<PriceFile::Contents> read = readAll(
        bytes, NumberFormat::of(QLocale(QLatin1String(reading))));
    if (!read) {
        const QString &reason = read.failure().reason;
        FUZZ_CHECK(!reason.isEmpty(), "a refusal without a reason");
        static const QRegularExpression kLine(QStringLiteral("строк[аи] ([0-9]+)"));
        const QRegularExpressionMatch line = kLine.match(reason);
        if (line.hasMatch()) {
            const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
            FUZZ_CHECK(line.captured(1).toLongLong() <= lines, "line %s of %lld: %s",
                       qPrintable(line.captured(1)), static_cast<long long>(lines),
                       qPrintable(reason));
        }
        return 0;
    }
    const PriceList &prices = read.value().prices;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        const std::optional<Kopecks> price = prices.priceOfRow(row);
        FUZZ_CHECK(!price || (*price >= 0 && *price <= Money::Max), "row %d priced %lld", row,
                   static_cast<long long>(price.value_or(0)));
    }
    for (const QString &mark : read.value().unknownMarks)
        FUZZ_CHECK(Catalogue::rowOf(mark) < 0, "a catalogue mark among the unknown");
    FUZZ_CHECK(
        read.value().unknownMarks.size()
            == QSet<QString>(read.value().unknownMarks.begin(), read.value().unknownMarks.end()).size(),
        "an unknown mark twice");

    for (const char *locale : kLocales) {
        const NumberFormat format = NumberFormat::of(QLocale(QLatin1String(locale)));
        const Result<PriceFile::Contents> again = readAll(PriceFile::encode(prices, format), format);
        FUZZ_CHECK(again, "a saved list is refused in %s: %s", locale,
                   qPrintable(again.failure().reason));
        FUZZ_CHECK(again.value().unknownMarks.isEmpty(), "a saved list has unknown marks");
        for (int row = 0; row < SpecTable::RowCount; ++row)
            FUZZ_CHECK(again.value().prices.priceOfRow(row) == prices.priceOfRow(row),
                       "row %d changed in %s", row, locale);
    }
    return 0;
}
