#include "cli/command.h"
#include "io/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// Standard error carries the tool's own messages; Qt's passing notes (a
// missing XDG_RUNTIME_DIR and the like) would read as failures. What explains
// a display platform that cannot start is kept.
void dropQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool platform = context.category && qstrncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtCriticalMsg || type == QtFatalMsg || (type == QtWarningMsg && platform))
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

// Standard output that was closed when the tool started: every write fails.
class ClosedOutput : public QIODevice
{
public:
    ClosedOutput()
    {
        open(QIODevice::WriteOnly);
        setErrorString(QStringLiteral("стандартный вывод закрыт"));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

int main(int argc, char *argv[])
{
    // Otherwise the next file opened (a font, the drawing) could take a
    // standard number, and the table would be written into it.
    const Platform::StandardStreams streams = Platform::openStandardStreams();
    if (!streams.usable)
        return Cli::OutputFailed; // nowhere to say anything
    Platform::useBinaryStandardOutput();
    qInstallMessageHandler(dropQtNotes);
    // Decoded as QCoreApplication::arguments() would, but before any
    // application exists: which one to create depends on them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::variant<Cli::Request, Cli::Failure> parsed = Cli::parseArguments(arguments);
    const auto *request = std::get_if<Cli::Request>(&parsed);

    // Only the reports need QtGui (the PDF's page is painted in the element
    // font); the text formats run without any platform, so an unreachable
    // display cannot stop them.
    std::unique_ptr<QCoreApplication> app;
    if (request && (request->dxfPath || request->pdfPath) && !request->help && !request->version) {
        // Offscreen whatever DISPLAY says: a batch tool draws nothing on a
        // screen, and a stale display would abort it. Fonts come from the same
        // font configuration, so the widths are the program's.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QFile standardOutput;
    ClosedOutput closedOutput;
    QFile err;
    // Unbuffered: a write that fails (a full disk behind a redirection) is
    // seen by the write itself, not lost in a later flush.
    standardOutput.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(2, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QIODevice &out = streams.outputWasClosed ? static_cast<QIODevice &>(closedOutput) : standardOutput;
    return Cli::execute(parsed, out, err);
}
