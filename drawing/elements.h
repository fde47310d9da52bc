// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/textwidth.h"

#include <QString>
#include <QtGlobal>

#include <cmath>

// The elements of a drawing, in canvas units: twips with Y growing downward
// (the DXF writer turns Y up).

struct LineElement
{
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    qint32 BorderColor = 0; // index into the DXF colour table
    // The layer: 0 is the layer "0", N the sheet's N-th own layer.
    qint32 Layer = 0;
};

// The height every text of the sheet is written with, in drawing units.
inline constexpr float DefaultTextHeight = 300;

// The caption can only be set through setCaption, so Width is always the
// measured width of the caption that is there; moving Left or Top keeps it.
class TextElement
{
public:
    float Left = 0, Top = 0;
    // Squeezes a text that is wider than its cell (DXF group 41); 1 leaves
    // it as measured and writes no group.
    float WidthFactor = 1;
    // Another height scales the width with it; the sheet's texts keep the default.
    float Height = DefaultTextHeight;
    qint32 Layer = 0; // as a line's

    const QString &Caption() const { return m_caption; }
    float Width() const { return m_width; }
    // The width the text takes in the drawing: measured, then squeezed.
    float fittedWidth() const
    {
        return Height == DefaultTextHeight ? m_width * WidthFactor
                                           : m_width * WidthFactor * (Height / DefaultTextHeight);
    }

    void setCaption(QString caption)
    {
        m_caption = std::move(caption);
        m_width = elementTextWidth(m_caption);
    }

private:
    QString m_caption;
    float m_width = 0;
};

// What every writer of a canvas asks first: a coordinate that is not a
// number, or a width factor that is not a positive one, has no place on a
// page or in a file.
inline bool hasFinitePosition(const LineElement &line)
{
    return std::isfinite(line.X1) && std::isfinite(line.Y1) && std::isfinite(line.X2)
           && std::isfinite(line.Y2);
}

inline bool hasFinitePosition(const TextElement &text)
{
    return std::isfinite(text.Left) && std::isfinite(text.Top);
}

inline bool hasPositiveWidthFactor(const TextElement &text)
{
    return std::isfinite(text.WidthFactor) && text.WidthFactor > 0;
}
