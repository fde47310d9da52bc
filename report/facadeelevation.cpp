// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/facadeelevation.h"

#include "spec/numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr double kSill = 0.9;
}

Report::Elevation Report::elevationOf(const Facade &facade)
{
    Elevation elevation;
    const double w = facade.width;
    const double h = facade.height;
    const bool gable = facade.shape == Facade::Shape::Gable;
    elevation.width = w;
    elevation.top = gable ? h + facade.gable : h;
    elevation.outline = {QPointF(0, 0), QPointF(w, 0), QPointF(w, h)};
    if (gable)
        elevation.outline << QPointF(w / 2, elevation.top);
    elevation.outline << QPointF(0, h);

    QList<Opening> each;
    double widths = 0;
    for (const Opening &opening : facade.openings) {
        for (int i = 0; i < opening.count; ++i) {
            each << opening;
            widths += opening.width;
        }
    }
    const qsizetype n = each.size();
    // Equal gaps where they fit; where they do not, equal steps between centres.
    const double gap = (w - widths) / double(n + 1);
    double x = gap;
    for (qsizetype i = 0; i < n; ++i) {
        const Opening &opening = each[i];
        double left = x;
        if (gap < 0)
            left = w * (double(i) + 0.5) / double(n) - opening.width / 2;
        x += opening.width + gap;
        double bottom = 0;
        if (opening.kind == Opening::Kind::Window)
            bottom = std::max(0.0, std::min(kSill, elevation.top - opening.height));
        else if (!opening.atBase) // a balcony door stands off the base, below the eaves
            bottom = std::max(0.0, std::min(kSill, h - opening.height));
        elevation.openings << QRectF(left, bottom, opening.width, opening.height);
    }

    elevation.dimensions << Dimension{QPointF(0, 0), QPointF(w, 0), NumberToText(w)};
    elevation.dimensions << Dimension{QPointF(0, 0), QPointF(0, h), NumberToText(h)};
    if (gable)
        elevation.dimensions << Dimension{QPointF(0, h), QPointF(0, elevation.top),
                                          NumberToText(facade.gable)};
    return elevation;
}

QString Report::facadesNote(int scale)
{
    return u"Масштаб 1:"_s + QString::number(scale) + u"; "_s + openingsNote();
}

QString Report::openingsNote() { return u"расположение проёмов условное"_s; }

QString Report::facadeCaption(const Facade &facade, int index)
{
    const QString name = facade.name.trimmed().isEmpty() ? Facades::proposedName(index)
                                                         : facade.name.trimmed();
    return facade.count == 1 ? name : name + u" × "_s + QString::number(facade.count);
}
