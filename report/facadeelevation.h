// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/facade.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// A facade as the documents draw it, in metres with Y up from the ground at
// its left corner: its outline, its openings and its dimensions. A placed
// opening stands where it is; the others, which the data give no position,
// are laid along the wall, windows with their sills at 0,9 m and doors on
// the ground, clear of each other, of the placed ones and of the outline.
namespace Report {

struct Dimension
{
    QPointF from; // horizontal ones are drawn below the wall, vertical ones left of it
    QPointF to;
    double metres = 0; // the length, written by whoever draws it
};

struct Elevation
{
    QList<QPointF> outline; // closed: the last point joins the first
    QList<QRectF> openings; // left, bottom, width, height
    QList<Dimension> dimensions;
    double width = 0;
    double top = 0; // the ridge of a gable wall, the eaves of a rectangle
};

Elevation elevationOf(const Facade &facade);
// The same without its openings: all that a scale or a block's height needs,
// however many openings the facade has.
Elevation outlineOf(const Facade &facade);

// The openings' rectangles (left, bottom, width, height), every one of each
// opening's count, in the order of the facade's openings: placed ones where
// they are, unplaced ones evenly spaced where they fit in one row; on a
// crowded wall they take the first free place at their height, then any
// free place, and where the wall has no room for them as they are, they are
// all drawn smaller, in rows, so that none covers another or the outline.
QList<QRectF> openingRectangles(const Facade &facade);

// «Масштаб 1:100; расположение проёмов условное»: what every drawing of
// facades says under its heading. Where every opening is placed the
// drawing shows them where they are, and says so; where some are, it says
// which are drawn where they are.
QString facadesNote(int scale, const QList<Facade> &facades = {});
QString openingsNote(const QList<Facade> &facades = {});

// «Фасад 1 × 2», the facade's caption on the drawings.
QString facadeCaption(const Facade &facade, int index);

// How far in from each side a course ending `upper` high stands at its top
// edge under a gable's slopes (0 below the eaves), in the units given.
inline double slopeInset(double upper, double eaves, double top, double width)
{
    return upper > eaves && top > eaves ? (upper - eaves) / (top - eaves) * width / 2 : 0;
}

} // namespace Report
