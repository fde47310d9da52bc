// SPDX-License-Identifier: GPL-3.0-or-later
// Every document of a house is written in its project's number format, not
// in the default locale's: a full-stop project under a comma locale and the
// reverse, each document read back by a real reader (pdftotext, ezdxf,
// openpyxl), the layout's waste among its totals.
#include "common/clocale.h"
#include "common/facadecases.h"
#include "common/hosttool.h"
#include "common/missingtool.h"
#include "common/numberformats.h"
#include "common/poppler.h"
#include "common/pricedtables.h"
#include "report/layoutdxf.h"
#include "report/morepages.h"
#include "report/pdfdocument.h"
#include "report/source.h"
#include "report/workbook.h"
#include "spec/numbers.h"
#include "spec/project.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

enum class Document { Pdf, FacadesDxf, LayoutDxf, Workbook };

// The gable end twice (with a door) and a plain wall: 98,55 m² to clad,
// the end 10,5 wide with a mean height of 4,05; laid out in panels of
// 2,75, whose waste has hundredths of a square metre.
Report::Source houseSource(const NumberFormat &format)
{
    Project project(format);
    project.applyFacades(
        {FacadeCases::gableWall(u"Торец"_s, 2, true), FacadeCases::plainWall(u"Фасад 2"_s)}, 0.15,
        2.75);
    project.setPrices(PricedTables::everyRow(117));
    if (!project.calculate())
        qWarning("the house's calculation did not complete");
    return Report::sourceOf(project, QDate(2026, 12, 22));
}

QString written(const QString &path, const Result<QByteArray> &bytes)
{
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size())
        qWarning("%s was not written", qPrintable(path));
    return path;
}

QByteArray readerOutput(const char *python, const QString &script, const QString &path)
{
    const HostTool::Output read = HostTool::run(
        QString::fromUtf8(python), {QStringLiteral(OBLINOR_SCRIPTS "/") + script, path}, 60000);
    if (read.status != 0)
        qWarning("%s", read.err.constData());
    return read.out;
}

// Every text of a drawing as ezdxf reads it, whichever script read it.
QStringList dxfTexts(const QJsonObject &facts)
{
    QStringList texts;
    const QJsonValue all = facts[u"texts"_s];
    const auto add = [&texts](const QJsonArray &list) {
        for (const QJsonValue &text : list)
            texts << (text.isObject() ? text.toObject()[u"text"_s].toString() : text.toString());
    };
    if (all.isArray())
        add(all.toArray());
    for (const QJsonValue &layer : all.toObject())
        add(layer.toArray());
    return texts;
}

// The waste line of the plan's totals: the area to hundredths, the share
// of the panels to tenths, written here with a full stop.
QString wasteLine(const Layout::Plan &plan, const QString &squareMetres)
{
    return u"Отход: "_s + QString::number(plan.wasteArea, 'f', 2) + u' ' + squareMetres + u" — "_s
           + QString::number(plan.wastePercent, 'f', 1) + u" % площади панелей"_s;
}

// The number standing alone: no digit joins it on either side.
QRegularExpression standingAlone(const QString &text)
{
    return QRegularExpression(u"(?<![0-9])"_s + QRegularExpression::escape(text) + u"(?![0-9])"_s);
}

} // namespace

Q_DECLARE_METATYPE(Document)

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        REQUIRE_C_LOCALE_OF_ENVIRONMENT();
        QVERIFY(m_dir.isValid());
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void documentsFollowTheSourcesFormat_data();
    void documentsFollowTheSourcesFormat();

private:
    QTemporaryDir m_dir;
};

void TestDocumentFormat::documentsFollowTheSourcesFormat_data()
{
    QTest::addColumn<Document>("document");
    QTest::addColumn<QString>("defaultLocale");
    QTest::addColumn<QString>("sourceLocale");
    // Numbers each document must show, written here with a full stop.
    QTest::addColumn<QStringList>("numbers");

    const struct
    {
        const char *name;
        Document document;
        QStringList numbers;
    } documents[] = {
        // The inputs block, the facades' pages and the layout's totals.
        {"PDF", Document::Pdf, {u"0.15"_s, u"2.75"_s, u"98.55"_s, u"37.275"_s, u"4.05"_s}},
        // The dimensions and the house's totals.
        {"facades DXF",
         Document::FacadesDxf,
         {u"10.5"_s, u"площадь облицовки 98.55 м2"_s, u"толщина утеплителя 0.15 м"_s,
          u"длина панелей 2.75 м"_s}},
        // The totals: the waste (below) is the one with a fraction.
        {"layout DXF", Document::LayoutDxf, {}},
        {"workbook", Document::Workbook, {}},
    };
    for (const auto &d : documents) {
        QTest::addRow("%s, ru_RU default, en_US source", d.name)
            << d.document << u"ru_RU"_s << u"en_US"_s << d.numbers;
        QTest::addRow("%s, en_US default, ru_RU source", d.name)
            << d.document << u"en_US"_s << u"ru_RU"_s << d.numbers;
    }
}

void TestDocumentFormat::documentsFollowTheSourcesFormat()
{
    QFETCH(Document, document);
    QFETCH(QString, defaultLocale);
    QFETCH(QString, sourceLocale);
    QFETCH(QStringList, numbers);

    QLocale::setDefault(QLocale(defaultLocale));
    const NumberFormat format = Formats::named(sourceLocale);
    const NumberFormat other = Formats::current();
    QVERIFY(format.decimalPoint != other.decimalPoint);
    const Report::Source source = houseSource(format);
    QCOMPARE(source.format, format);
    QVERIFY(source.layout);
    const Layout::Plan &plan = source.layout->plan;
    // A waste with hundredths and tenths, so that the decimal point shows.
    QVERIFY(std::abs(plan.wasteArea - std::round(plan.wasteArea)) >= 0.01);
    QVERIFY(std::abs(plan.wastePercent - std::round(plan.wastePercent)) >= 0.1);
    const QString name = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).remove(u' '));

    QStringList shown; // the document's texts, as its reader gives them
    switch (document) {
    case Document::Pdf: {
        if (!HostTool::has(u"pdftotext"_s))
            OBLINOR_SKIP_MISSING(u"pdftotext is not installed"_s);
        const Result<Saved> saved = writeSpecificationPdfFile(
            Report::sheetOf(source), source.inputs, name + u".pdf"_s, Report::morePagesOf(source));
        QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
        for (const QString &line : Poppler::layoutText(name + u".pdf"_s).split(u'\n'))
            shown << line.simplified();
        numbers << wasteLine(plan, u"м²"_s);
        break;
    }
    case Document::FacadesDxf:
    case Document::LayoutDxf: {
#ifndef OBLINOR_EZDXF_PYTHON
        OBLINOR_SKIP_MISSING(u"no Python with ezdxf was found at configure time"_s);
#else
        if (HostTool::run(QStringLiteral(OBLINOR_EZDXF_PYTHON), {u"-c"_s, u"import ezdxf"_s}).status
            != 0)
            OBLINOR_SKIP_MISSING(u"Python's ezdxf module is not installed"_s);
        const bool facades = document == Document::FacadesDxf;
        const QString path = written(name + u".dxf"_s, facades ? Report::facadesDxfOf(source)
                                                               : Report::layoutDxfOf(source));
        shown = dxfTexts(
            QJsonDocument::fromJson(
                readerOutput(OBLINOR_EZDXF_PYTHON,
                             facades ? u"read_facades_dxf.py"_s : u"read_layout_dxf.py"_s, path))
                .object());
        QVERIFY(!shown.isEmpty());
        if (!facades)
            numbers << wasteLine(plan, u"м2"_s);
#endif
        break;
    }
    case Document::Workbook: {
#ifndef OBLINOR_OPENPYXL_PYTHON
        OBLINOR_SKIP_MISSING(u"no Python with openpyxl was found at configure time"_s);
#else
        const QString path = written(name + u".xlsx"_s,
                                     Workbook::build(source.table, source.estimate, source.inputs,
                                                     source.header, source.facades, source.layout));
        const QJsonArray sheets = QJsonDocument::fromJson(readerOutput(OBLINOR_OPENPYXL_PYTHON,
                                                                       u"read_xlsx.py"_s, path))
                                      .object()[u"sheets"_s]
                                      .toArray();
        QCOMPARE(sheets.size(), 4);
        const auto cell = [&sheets](int sheet, const QString &at) {
            return sheets[sheet].toObject()[u"cells"_s].toObject()[at].toObject();
        };
        // Every quantity a number cell, the value its text in the source's
        // format says; the columns' header wherever the heading ends.
        int header = 1;
        while (header < 20 && cell(0, u"F%1"_s.arg(header))[u"value"_s].toString() != u"Кол-во")
            ++header;
        int fractions = 0;
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            const QString text = source.table[row].Quantity;
            const QJsonObject quantity = cell(0, u"F%1"_s.arg(header + 1 + row));
            QVERIFY2(quantity[u"type"_s].toString() == u"n", qPrintable(text));
            QCOMPARE(quantity[u"value"_s].toDouble(), *TextToNumber(text, format));
            fractions += text.contains(format.decimalPoint);
        }
        QVERIFY(fractions > 0);
        // The house's inputs and the plan's waste: numbers too.
        QMap<QString, QJsonObject> values;
        for (int row = 1; row < 20; ++row)
            values.insert(cell(1, u"A%1"_s.arg(row))[u"value"_s].toString(),
                          cell(1, u"B%1"_s.arg(row)));
        QCOMPARE(values[u"Толщина утеплителя, м"_s][u"type"_s].toString(), u"n"_s);
        QCOMPARE(values[u"Толщина утеплителя, м"_s][u"value"_s].toDouble(), 0.15);
        QCOMPARE(values[u"Длина панелей, м"_s][u"value"_s].toDouble(), 2.75);
        QCOMPARE(values[u"Площадь облицовки, м²"_s][u"type"_s].toString(), u"n"_s);
        QCOMPARE(values[u"Площадь облицовки, м²"_s][u"value"_s].toDouble(), 98.55);
        const int waste = plan.count() + 6; // under the panels, a blank row and three counts
        QCOMPARE(cell(3, u"B%1"_s.arg(waste))[u"value"_s].toString(), u"Отход, м²"_s);
        QCOMPARE(cell(3, u"D%1"_s.arg(waste))[u"type"_s].toString(), u"n"_s);
        QVERIFY(std::abs(cell(3, u"D%1"_s.arg(waste))[u"value"_s].toDouble() - plan.wasteArea) < 0.001);
        // Its texts, which carry the waste too.
        for (const QJsonValue &sheet : sheets) {
            for (const QJsonValue &value : sheet.toObject()[u"cells"_s].toObject()) {
                if (value.toObject()[u"type"_s].toString() == u"s")
                    shown << value.toObject()[u"value"_s].toString();
            }
        }
        numbers << u"отходы раскроя %1 м² (%2 %)"_s.arg(QString::number(plan.wasteArea, 'f', 2),
                                                        QString::number(plan.wastePercent, 'f', 1));
#endif
        break;
    }
    }

    // Each number with the source's decimal point, and nowhere with the default locale's.
    const QString all = shown.join(u'\n');
    for (const QString &number : std::as_const(numbers)) {
        QString ours = number, theirs = number;
        ours.replace(u'.', format.decimalPoint);
        theirs.replace(u'.', other.decimalPoint);
        QVERIFY2(all.contains(standingAlone(ours)), qPrintable(ours + u"\n"_s + all));
        QVERIFY2(!all.contains(standingAlone(theirs)), qPrintable(theirs + u"\n"_s + all));
    }
}

QTEST_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
