// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/facade.h"

#include <QString>

// The walls the tests of the house share, so that each is held to the same
// figures: the worked example and a plain wall.
namespace FacadeCases {

// 10,5 × 3 with a gable of 2,1, one corner and two windows 1,2 × 1,4: gross
// 42,525, mean height 4,05, net 39,165, window perimeter 10,4. With `door`,
// a door 0,9 × 2,1 too.
inline Facade gableWall(const QString &name, int count = 1, bool door = false)
{
    Facade facade;
    facade.name = name;
    facade.count = count;
    facade.shape = Facade::Shape::Gable;
    facade.width = 10.5;
    facade.height = 3;
    facade.gable = 2.1;
    facade.corners = 1;
    facade.openings = {{Opening::Kind::Window, 1.2, 1.4, 2}};
    if (door)
        facade.openings.append({Opening::Kind::Door, 0.9, 2.1, 1});
    return facade;
}

// 8 × 3 without openings.
inline Facade plainWall(const QString &name, double corners = 0)
{
    Facade facade;
    facade.name = name;
    facade.width = 8;
    facade.height = 3;
    facade.corners = corners;
    return facade;
}

// A wall of these sizes, a gable above it when `gable` is above 0, unnamed
// (messages call it by its place: «Фасад 1»).
inline Facade wall(double width, double height, double gable = 0, QList<Opening> openings = {})
{
    Facade facade;
    facade.width = width;
    facade.height = height;
    if (gable > 0) {
        facade.shape = Facade::Shape::Gable;
        facade.gable = gable;
    }
    facade.openings = std::move(openings);
    return facade;
}

// An opening placed on its facade: x from the left edge, y from the base.
inline Opening placed(Opening opening, double x, double y)
{
    opening.x = x;
    opening.y = y;
    return opening;
}
inline Opening placed(Opening::Kind kind, double width, double height, double x, double y)
{
    return placed(Opening{kind, width, height, 1}, x, y);
}
inline Opening placedWindow(double width, double height, double x, double y)
{
    return placed(Opening::Kind::Window, width, height, x, y);
}

} // namespace FacadeCases
