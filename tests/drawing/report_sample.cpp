// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the report of the default table after a calculation, and beside it
// a JSON list of every canvas element, for a real DXF reader to compare; the
// same for a small drawing of captions that hold the format's code signs,
// for the report in two locales whose number signs the code page lacks, and
// for a drawing of every character of the Basic Multilingual Plane that the
// code page lacks.
#include "drawing/dxfwriter.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/codepage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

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

    // `sign`: a character some quantity must hold, so that the sample shows what it is for.
    const auto report = [&](const InputData &input, const char *locale, const QString &name,
                            QChar sign) {
        SpecTable table;
        table.setUp();
        if (!CalculateQuantities(input, table, NumberFormat::of(QLocale(QString::fromLatin1(locale)))))
            return false;
        bool holdsSign = sign.isNull();
        for (int row = 0; row < SpecTable::RowCount; ++row)
            holdsSign = holdsSign || table[row].Quantity.contains(sign);
        if (!holdsSign) {
            std::fprintf(stderr, "%s: no quantity holds U+%04X\n", locale, sign.unicode());
            return false;
        }
        FormDXF canvas;
        drawSpecificationReport(canvas, table);
        return writeSample(canvas, folder, name);
    };
    // Arabic writes its decimal separator U+066B; Swedish its minus U+2212.
    InputData negative;
    negative.FacadeArea = -56;
    if (!report(InputData(), "C", QStringLiteral("report"), QChar())
        || !report(InputData(), "ar_EG", QStringLiteral("report-ar_EG"), QChar(0x066B))
        || !report(negative, "sv_SE", QStringLiteral("report-sv_SE-negative"), QChar(0x2212)))
        return 1;

    FormDXF canvas;
    QString lacking;
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        if (CodePage::byteOf(char16_t(u)) == CodePage::Lacks && !QChar::isSurrogate(u))
            lacking += QChar(char16_t(u));
    }
    // Long captions keep the entities below 250, where the fixed $HANDSEED
    // still lies above every handle.
    constexpr qsizetype kPerCaption = 500;
    for (qsizetype at = 0; at < lacking.size(); at += kPerCaption)
        canvas.AddText(100, 600 + 800 * double(at / kPerCaption), lacking.mid(at, kPerCaption));
    if (!writeSample(canvas, folder, QStringLiteral("lacking")))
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
