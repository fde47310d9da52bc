// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>

#include <optional>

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
    // The text's width in the cell's font. Shaping a text is most of what a
    // cell costs to make, and a cell measures its text again at every
    // resize and every new explanation: the same text in the same font is
    // shaped once.
    int textAdvance() const;

    QString m_explanation;
    struct Measured
    {
        QString text;
        QFont font;
        int advance = 0;
    };
    mutable std::optional<Measured> m_measured;
};
