// Writes the report of the default table after a calculation, and beside it
// a JSON list of every canvas element, for a real DXF reader to compare.
#include "drawing/dxfwriter.h"
#include "drawing/reportexport.h"
#include "spec/calculation.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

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
    const Result<> written = writeDxfFile(canvas, folder.filePath(QStringLiteral("report.dxf")));
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.failure().reason));
        return 1;
    }

    QJsonArray texts, lines;
    for (const TextElement &t : canvas.Text1())
        texts.append(QJsonObject{{"left", t.Left}, {"top", t.Top}, {"caption", t.Caption()}, {"factor", t.WidthFactor}});
    for (const LineElement &l : canvas.Line1())
        lines.append(QJsonObject{{"x1", l.X1}, {"y1", l.Y1}, {"x2", l.X2}, {"y2", l.Y2}, {"color", l.BorderColor}});
    QFile json(folder.filePath(QStringLiteral("report.json")));
    if (!json.open(QIODevice::WriteOnly))
        return 1;
    json.write(QJsonDocument(QJsonObject{{"texts", texts}, {"lines", lines}}).toJson());
    return json.flush() ? 0 : 1;
}
