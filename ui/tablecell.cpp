// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tablecell.h"

#include <QEvent>

#include <algorithm>

TableCell::TableCell(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setTextFormat(Qt::PlainText);
}

void TableCell::setContents(const QString &text, const QString &explanation)
{
    setText(text);
    m_explanation = explanation;
    refreshToolTip();
}

bool TableCell::isCut() const
{
    // Measured as QLabel lays plain text out: inside the frame and margin,
    // and half an "x" in from the side it is aligned to.
    const QFontMetrics metrics = fontMetrics();
    int room = contentsRect().width() - 2 * margin();
    if (indent() < 0 && frameWidth() > 0 && (alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        room -= std::max(0, metrics.horizontalAdvance(QLatin1Char('x')) / 2 - margin());
    return textAdvance() > room;
}

int TableCell::textAdvance() const
{
    if (!m_measured || m_measured->text != text() || m_measured->font != font())
        m_measured = Measured{text(), font(), fontMetrics().horizontalAdvance(text())};
    return m_measured->advance;
}

void TableCell::refreshToolTip()
{
    QStringList lines;
    if (isCut())
        lines << text();
    if (!m_explanation.isEmpty())
        lines << m_explanation;
    setToolTip(lines.join(QLatin1Char('\n')));
}

void TableCell::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refreshToolTip();
}

void TableCell::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Texts measure anew in another font: a cut one may fit now, or the reverse.
    if (event->type() == QEvent::FontChange)
        refreshToolTip();
}
