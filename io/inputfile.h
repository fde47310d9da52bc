#pragma once

#include <QString>
#include <QStringList>

#include <array>

class QIODevice;

// The input data file: twelve lines, each input field's caption followed by
// its text exactly as typed, Windows-1251, CR LF after every line.
namespace InputFile {

inline constexpr int LineCount = 12;

// The field texts as the file stores them; captions come from the catalogue.
using FieldTexts = std::array<QString, 6>;

// What a read found: up to `maxLines` lines; `complete` is false when the
// file ended first; `moreFollow` when there was more after the last line read.
struct Lines
{
    QStringList lines;
    bool complete = false;
    bool moreFollow = false;
};

// A field holds no more than this (a line edit's own limit); a longer line is
// cut there.
inline constexpr int MaxLineLength = 32767;
// Reading gives up after this many bytes, as if the file ended there, so a
// huge or binary file never holds the program up.
inline constexpr qint64 MaxBytesRead = 1 << 20;

// Reads lines decoded from Windows-1251. A line ends at CR, CR LF or a lone
// LF; a last line without a line end counts. Reads no further than the lines
// asked for.
Lines readLines(QIODevice &device, int maxLines = LineCount);

// The name the user chose, with ".txt" added unless it ends so already
// (in any case: DATA.TXT stays as it is).
QString withTxtExtension(const QString &path);

// The twelve lines of a file holding these texts, encoded. Returns the index
// of the first field whose text Windows-1251 cannot hold, or -1 when all can;
// nothing is encoded then.
int encode(const FieldTexts &texts, QByteArray &bytes);

// Writes the bytes to `path`, replacing it only when all of them are written.
// Returns an empty string on success, otherwise the system's description.
QString save(const QString &path, const QByteArray &bytes);

// Opening as the input window does it: every failure is passed over, and the
// text carried from the last line read fills the fields that get no line of
// their own (all empty when nothing could be read).
FieldTexts open(const QString &path);

} // namespace InputFile
