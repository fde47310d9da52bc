// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/readfile.h"
#include "io/savefile.h"
#include "spec/inputfields.h"
#include "spec/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QIODevice;

// The input data file: twelve lines, each input field's caption followed by
// its text exactly as typed, Windows-1251, CR LF after every line.
namespace InputFile {

inline constexpr int LineCount = 12;

// What a read found: up to `maxLines` lines; `complete` is false when the
// file ended first; `moreFollow` when there was more after the last line read.
struct Lines
{
    QStringList lines;
    bool complete = false;
    bool moreFollow = false;
};

// A field holds no more than this many characters (a line edit's own
// limit), one byte each in the file; a line read that is longer, its line
// end not counted, makes the file no input data file.
inline constexpr int MaxLineLength = 32767;
// Nor is a file of more bytes than this, every byte counted (CR LF is two).
inline constexpr qint64 MaxFileSize = MaxReadSize;

// The reason's end when a file is refused as no input data file.
QString notAnInputFile();

// The lines of the bytes, as readLines() splits them; refused only for a
// line longer than MaxLineLength.
Result<Lines> splitLines(const QByteArray &bytes, int maxLines = LineCount);

// Reads lines decoded from Windows-1251. A line ends at CR, CR LF or a lone
// LF; a last line without a line end counts. Refuses, as a whole, a device
// holding more than MaxFileSize bytes or a line longer than MaxLineLength
// among the lines asked for, and a device whose read fails (with its reason:
// the device's error then tells this case apart); the failure's path is
// left empty.
Result<Lines> readLines(QIODevice &device, int maxLines = LineCount);

// The first field holding a character the file cannot keep: one that
// Windows-1251 lacks, or a line break, which would split the field into two
// lines. None when the file can keep them all.
std::optional<int> unsavableField(const InputFields::Texts &texts);

// The twelve lines of a file holding these texts, encoded; refused, with the
// field named, when unsavableField() finds one. The failure has no path.
Result<QByteArray> encode(const InputFields::Texts &texts);

// Writes the bytes to `path`, replacing it only when all of them are written.
Result<Saved> save(const QString &path, const QByteArray &bytes);

// Opening as the input window does it: a file that cannot be opened is
// passed over (all fields empty), and the text carried from the last line
// read fills the fields that get no line of their own. Refused are only a
// path that is not a regular file (a folder too) and a file readLines
// refuses, a failing read among them (half a file would pass for a short
// one); nothing is to change then.
Result<InputFields::Texts> open(const QString &path);

} // namespace InputFile
