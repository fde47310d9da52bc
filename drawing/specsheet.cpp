#include "drawing/formdxf.h"

// The empty specification sheet: frame, column lines, header captions, one
// line under each row and the title centred above the frame.

namespace {

constexpr double kSheetWidth = 18500;
constexpr double kHeaderHeight = 1500;
constexpr double kRowHeight = 800;
constexpr double kTitleTop = -500;
constexpr qint32 kFrameColor = 1; // red
constexpr qint32 kRowColor = 2;   // yellow

struct Caption
{
    const char16_t *text;
    double top;
    double left;
    double centredIn; // width of the column from `left` to centre in; 0: placed at `left`
};

constexpr Caption kCaptions[] = {
    {u"Марка", 600, 100, 0},
    {u"Обозначение", 600, 1500, 5500},
    {u"Наименование", 600, 7000, 7000},
    {u"Ед.", 400, 14000, 1000},
    {u"изм.", 800, 14000, 1000},
    {u"Кол-во", 600, 15000, 1500},
    {u"Примеча-", 400, 16500, 2000},
    {u"ние", 800, 16500, 2000},
};

constexpr double kColumnLines[] = {0, 1500, 7000, 14000, 15000, 16500, kSheetWidth};

} // namespace

void FormDXF::AddSpec(const QString &title, double rowCount)
{
    const double bottom = kRowHeight * rowCount + kHeaderHeight;

    AddText(0, kTitleTop, title);
    centreLastText(0, kSheetWidth);

    AddLine(0, 0, kSheetWidth, 0, kFrameColor);
    AddLine(0, kHeaderHeight, kSheetWidth, kHeaderHeight, kFrameColor);
    for (const double x : kColumnLines)
        AddLine(x, 0, x, bottom, kFrameColor);
    AddLine(0, bottom, kSheetWidth, bottom, kFrameColor);

    for (const Caption &caption : kCaptions) {
        AddText(caption.left, caption.top, QString::fromUtf16(caption.text));
        if (caption.centredIn > 0)
            centreLastText(caption.left, caption.centredIn);
    }

    if (rowCount == 0)
        return;
    for (double i = 1; i <= rowCount; ++i) {
        const double y = kHeaderHeight + kRowHeight * i;
        AddLine(0, y, kSheetWidth, y, kRowColor);
    }
    // Drawn once more over the last row line, so the bottom edge stays red.
    AddLine(0, bottom, kSheetWidth, bottom, kFrameColor);
}
