#include "drawing/formdxf.h"

#include "drawing/dxfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>

QFont FormDXF::elementFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(420); // 21 pt of 20 twips each: one pixel is one canvas unit
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    // Design advances unrounded, and no kerning pairs: a text's width is the
    // plain sum of its glyph advances, as the Windows text extent gives it.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

float FormDXF::measure(const QString &text)
{
    // Built once and never destroyed: it must not outlive the font database
    // at exit, and building it per text would cost more than measuring.
    static const auto *metrics = new QFontMetricsF(elementFont());
    return float(metrics->horizontalAdvance(text));
}

void TextElement::setCaption(QString caption)
{
    m_caption = std::move(caption);
    m_width = FormDXF::measure(m_caption);
}

void FormDXF::ResetOLL()
{
    m_lines.clear();
    m_texts.clear();
}

void FormDXF::AddLine(double x1, double y1, double x2, double y2, qint32 color)
{
    LineElement &line = m_lines.emplace_back();
    line.Visible = true;
    line.X1 = float(x1);
    line.X2 = float(x2);
    line.Y1 = float(y1);
    line.Y2 = float(y2);
    line.BorderColor = color;
}

void FormDXF::AddText(double x, double y, QString text)
{
    TextElement &element = m_texts.emplace_back();
    element.Visible = true;
    element.Left = float(x);
    element.Top = float(y);
    element.setCaption(std::move(text));
}

TextElement &FormDXF::lastText()
{
    Q_ASSERT(!m_texts.isEmpty());
    return m_texts.last();
}

void FormDXF::centreLastText(double left, double width)
{
    TextElement &text = lastText();
    text.Left = float(left + (width - double(text.Width())) / 2);
}

void FormDXF::SozdanieDXF(QString &path, const NoticeSink &notify) const
{
    if (path.isEmpty())
        path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                        + QStringLiteral("/Чертеж.dxf"));
    const QString error = writeDxfFile(*this, path);
    if (!notify)
        return;
    if (error.isEmpty()) {
        notify(Notice{QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ")
                          + path,
                      Notice::applicationTitle(), Notice::Icon::Information});
    } else {
        notify(Notice{error, Notice::applicationTitle(), Notice::Icon::Stop});
    }
}
