// Writes the report of the default table after a calculation, and beside it
// a JSON list of every canvas element, for a real DXF reader to compare; the
// same for a small drawing of captions that hold the format's code signs.
#include "drawing/dxfwriter.h"
#include "report/specreport.h"
#include "spec/calculation.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

bool writeSample(const FormDXF &canvas, const QDir &folder, const QString &name)
{
    const Result<Saved> written = writeDxfFile(canvas, folder.filePath(name + QStringLiteral(".dxf")));
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.failure().reason));
        return false;
    }

    QJsonArray texts, lines;
    for (const TextElement &t : canvas.Text1())
        texts.append(QJsonObject{
            {"left", t.Left}, {"top", t.Top}, {"caption", t.Caption()}, {"factor", t.WidthFactor}});
    for (const LineElement &l : canvas.Line1())
        lines.append(QJsonObject{
            {"x1", l.X1}, {"y1", l.Y1}, {"x2", l.X2}, {"y2", l.Y2}, {"color", l.BorderColor}});
    QFile json(folder.filePath(name + QStringLiteral(".json")));
    if (!json.open(QIODevice::WriteOnly))
        return false;
    json.write(QJsonDocument(QJsonObject{{"texts", texts}, {"lines", lines}}).toJson());
    return json.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    SpecTable table;
    table.setUp();
    if (!CalculateQuantities(InputData(), table))
        return 1;
    FormDXF canvas;
    drawSpecificationReport(canvas, table);
    if (!writeSample(canvas, folder, QStringLiteral("report")))
        return 1;

    // Captions with "^" and "%" that a reader must show as they are. (ezdxf
    // reads "%%" followed by more text, and a caret at the very end, its own
    // way; the writer's own test decodes those by the format's rules.)
    canvas.ResetOLL();
    const QStringList captions = {
        QStringLiteral("x^2"),       QStringLiteral("a^ b"), QStringLiteral("^J"),
        QStringLiteral("5%"),        QStringLiteral("%d"),   QStringLiteral("%u%"),
        QStringLiteral("Угол 50%%"), QStringLiteral("%%"),
    };
    for (qsizetype i = 0; i < captions.size(); ++i)
        canvas.AddText(100, 600 + 800 * double(i), captions[i]);
    canvas.AddLine(0, 0, 18500, 0, 1);
    return writeSample(canvas, folder, QStringLiteral("codes")) ? 0 : 1;
}
