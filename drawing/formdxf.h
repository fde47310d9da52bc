#pragma once

#include "spec/notice.h"

#include <QFont>
#include <QList>
#include <QString>

// Canvas units are twips with Y growing downward; the DXF writer turns Y up.

struct LineElement
{
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    qint32 BorderColor = 0; // index into the DXF colour table
    bool Visible = false;
};

// The caption can only be set through setCaption, so Width is always the
// measured width of the caption that is there; moving Left or Top keeps it.
class TextElement
{
public:
    float Left = 0, Top = 0;
    bool Visible = false;
    // Squeezes a text that is wider than its cell (DXF group 41); 1 leaves
    // it as measured and writes no group.
    float WidthFactor = 1;

    const QString &Caption() const { return m_caption; }
    float Width() const { return m_width; }
    void setCaption(QString caption);

private:
    QString m_caption;
    float m_width = 0;
};

// The drawing of one report: lines and texts in the order they were added.
// A plain object, never shown. Measuring texts needs a QGuiApplication.
//
// Line1 and Text1 hold exactly the elements added since the last ResetOLL,
// each marked Visible; an empty list holds nothing rather than a stale
// unmarked first element.
class FormDXF
{
public:
    void ResetOLL();
    void AddLine(double x1, double y1, double x2, double y2, qint32 color);
    void AddText(double x, double y, QString text);

    // An empty sheet of rowCount rows titled `title`, appended to the canvas.
    void AddSpec(const QString &title, double rowCount);

    // Writes the canvas to `path` (the program's folder's "Чертеж.dxf" when
    // empty; `path` then holds it) and tells `notify` how it went.
    void SozdanieDXF(QString &path, const NoticeSink &notify) const;

    const QList<LineElement> &Line1() const { return m_lines; }
    const QList<TextElement> &Text1() const { return m_texts; }
    // The text just added, for moving its Left. Text1 must not be empty.
    TextElement &lastText();
    // Moves the text just added so that its middle is the middle of [left, left + width).
    void centreLastText(double left, double width);

    // Arial 21 pt (Liberation Sans where Arial is missing) at one pixel per twip.
    static QFont elementFont();
    static float measure(const QString &text);

private:
    QList<LineElement> m_lines;
    QList<TextElement> m_texts;
};
