// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/formdxf.h"

// The empty specification sheet: frame, column lines, header captions, one
// line under each row and the title centred above the frame.

namespace {

using Sheet::Columns;

struct Caption
{
    const char16_t *text;
    double top;
    Sheet::Room room;
};

constexpr Sheet::Room kMarkHeader = {Columns[0].left, Columns[0].width, Sheet::Align::Left};

const Caption kCaptions[] = {
    {u"Марка", 600, kMarkHeader},
    {u"Обозначение", 600, Columns[1]},
    {u"Наименование", 600, {Columns[2].left, Columns[2].width, Sheet::Align::Centre}},
    {u"Ед.", 400, Columns[3]},
    {u"изм.", 800, Columns[3]},
    {u"Кол-во", 600, Columns[4]},
    {u"Примеча-", 400, Columns[Sheet::NoteColumn]},
    {u"ние", 800, Columns[Sheet::NoteColumn]},
};

} // namespace

void FormDXF::AddSpec(const QString &title, double rowCount)
{
    const double bottom = Sheet::bottom(rowCount);

    AddText(Sheet::Title.left, Sheet::TitleTop, title);
    placeLastText(Sheet::Title);

    AddLine(0, 0, Sheet::Width, 0, Sheet::FrameColor);
    AddLine(0, Sheet::HeaderHeight, Sheet::Width, Sheet::HeaderHeight, Sheet::FrameColor);
    for (const Sheet::Room &column : Columns)
        AddLine(column.left, 0, column.left, bottom, Sheet::FrameColor);
    AddLine(Sheet::Width, 0, Sheet::Width, bottom, Sheet::FrameColor);
    AddLine(0, bottom, Sheet::Width, bottom, Sheet::FrameColor);

    for (const Caption &caption : kCaptions) {
        const double left = caption.room.left
                            + (caption.room.align == Sheet::Align::Left ? Sheet::TextIndent : 0);
        AddText(left, caption.top, QString::fromUtf16(caption.text));
        placeLastText(caption.room);
    }

    if (rowCount == 0)
        return;
    for (double i = 1; i <= rowCount; ++i) {
        const double y = Sheet::HeaderHeight + Sheet::RowHeight * i;
        AddLine(0, y, Sheet::Width, y, Sheet::RowColor);
    }
    // Drawn once more over the last row line, so the bottom edge stays red.
    AddLine(0, bottom, Sheet::Width, bottom, Sheet::FrameColor);
}
