#pragma once

#include "cli/options.h"

#include <QByteArray>

class QIODevice;

// One run of oblinor-cli, from parsed arguments to the bytes it prints.
namespace Cli {

struct Outcome
{
    Status status = Success;
    QByteArray output; // for standard output; only ever filled on success
    QString message;   // for standard error, without the program name
};

// An input data file as the program saves it, read strictly: exactly twelve
// lines, and every value line a number in the default locale. The caption
// lines are not compared, as the program's own Open does not compare them.
std::variant<InputData, Failure> readInputFile(const QString &path);

// Reads the inputs, calculates, formats, and writes the drawing when asked,
// all in the default locale. The drawing is written before anything is
// printed, so a failure leaves nothing half done. Needs a QGuiApplication
// when the request asks for a drawing: its texts are measured.
Outcome run(const Request &request);

// Sets the request's locale as the default, then answers --help, --version
// or runs; writes the outcome to `out` and `err` and returns the exit status.
int execute(const std::variant<Request, Failure> &parsed, QIODevice &out, QIODevice &err);

} // namespace Cli
