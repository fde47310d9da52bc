// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The rows of a table of cells, as the main window and «Смета» lay them out,
// in twips: the header, then rows that share their frame lines.
namespace TableGeometry {
inline constexpr int Overlap = 15; // of two neighbouring frames, so they share a line
inline constexpr int HeaderHeight = 510;
inline constexpr int RowTop = HeaderHeight - Overlap;
inline constexpr int RowHeight = 330;
inline constexpr int RowPitch = RowHeight - Overlap;
// The top of row `row`.
constexpr int rowTop(int row) { return RowTop + RowPitch * row; }
} // namespace TableGeometry

// A framed cell of the main window's table. It keeps its size whatever its
// text; a text cut at its edge can be read whole as the first line of its
// tooltip, above what the cell has to tell of itself. The tooltip follows
// the text, the explanation, the size and the font.
class TableCell : public QLabel
{
    Q_OBJECT

public:
    explicit TableCell(QWidget *parent = nullptr);

    // The text shown, and what the tooltip adds under it (none: nothing).
    void setContents(const QString &text, const QString &explanation = QString());

    // Whether the text is wider than the room QLabel gives it.
    bool isCut() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshToolTip();

    QString m_explanation;
};
