// SPDX-License-Identifier: GPL-3.0-or-later
// The input data file's reader: any bytes give lines within the limits or a
// refusal with a reason, and the texts of a file that reads, saved again,
// read back unchanged.
#include "fuzzcheck.h"

#include "io/inputfile.h"
#include "spec/catalogue.h"


namespace {

Result<InputFile::Lines> readAll(const QByteArray &bytes)
{
    return readBytes(bytes, [](QIODevice &device) { return InputFile::readLines(device); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<InputFile::Lines> read = readAll(bytes);
    if (!read) {
        FUZZ_CHECK(!read.failure().reason.isEmpty(), "a refusal without a reason");
        // A refusal has to be explained by size: an input no longer than either limit cannot
        // contain a line or a file that exceeds one, so it must be read whatever its bytes are.
        FUZZ_CHECK(bytes.size() > InputFile::MaxFileSize || bytes.size() > InputFile::MaxLineLength,
                   "%zu bytes refused: %s", size, qPrintable(read.failure().reason));
        return 0;
    }
    const InputFile::Lines &lines = read.value();
    FUZZ_CHECK(lines.lines.size() <= InputFile::LineCount, "%d lines", int(lines.lines.size()));
    // The flag has to agree with the count in both directions.
    FUZZ_CHECK(lines.complete == (lines.lines.size() == InputFile::LineCount), "complete is wrong");
    FUZZ_CHECK(!lines.moreFollow || lines.complete, "more follow an incomplete file");
    for (const QString &line : lines.lines) {
        FUZZ_CHECK(line.size() <= InputFile::MaxLineLength, "a line of %d characters",
                   int(line.size()));
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')),
                   "a line end inside a line");
    }
    // Only a complete file has a line for every field, which the indexing below relies on.
    if (!lines.complete)
        return 0;

    InputFields::Texts texts;
    // Captions and fields alternate, so field 2 is lines[5] and its caption lines[4]. The input's
    // own captions are not kept.
    for (int i = 0; i < int(texts.size()); ++i)
        texts[i] = lines.lines[2 * i + 1];
    const Result<QByteArray> saved = InputFile::encode(texts);
    if (!saved)
        return 0; // a text Windows-1251 cannot hold again (the decoder's replacement character)
    const Result<InputFile::Lines> again = readAll(saved.value());
    // Has to hold before value() is used below.
    FUZZ_CHECK(again, "a saved file is refused: %s", qPrintable(again.failure().reason));
    FUZZ_CHECK(again.value().complete && !again.value().moreFollow, "a saved file is not twelve lines");
    for (int i = 0; i < int(texts.size()); ++i) {
        // Compared with the catalogue and not with the first reading, whose caption lines may have
        // held anything.
        FUZZ_CHECK(again.value().lines[2 * i] == Catalogue::inputCaption(i), "caption %d changed", i);
        FUZZ_CHECK(again.value().lines[2 * i + 1] == texts[i], "field %d changed", i);
    }
    return 0;
}
