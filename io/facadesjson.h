// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/facade.h"
#include "spec/result.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QStringList>

// The facades as a project file keeps them, under "facades":
//   [{"name": "Фасад 1", "count": 1, "shape": "rectangle" | "gable",
//     "width": 10.5, "height": 3, "gable": 2.1, "corners": 1, "insideCorners": 0,
//     "openings": [{"kind": "window" | "door", "width": 1.2, "height": 1.4, "count": 2,
//                   "atBase": true}]}]
// Numbers are JSON numbers; "gable" is there for a gable wall only, "atBase"
// for a door only (true when left out). "insideCorners" is always written; a
// file without it, saved before inside corners were told apart, reads as 0
// and its corners as outside ones.
// A placed opening also has "x" and "y" (from the left edge and from the base); an
// opening without them is unplaced.
namespace FacadesJson {

QJsonArray toJson(const QList<Facade> &facades);

// Read strictly: every member there and of its type, none unknown, and the
// values such that Facades::refusal() lets them through. A refusal's
// reason starts with the member it concerns («facades[1].openings[0].width:
// 0 — должно быть больше нуля»); its path is left for the caller's file.
//
// `notices`, when given, gets what the user is told once the file is open:
// outsideCornersNotice() when a facade with corners has no "insideCorners".
// Facades::refusal()'s reasons write their numbers in `format`.
Result<QList<Facade>> fromJson(const QJsonValue &value, const NumberFormat &format,
                               QStringList *notices = nullptr);
QString outsideCornersNotice();

// What the command line's JSON tells of each facade: [{"name": …, "count": …,
// "inputs": {"FacadeArea": 39.165, …}}], the six inputs it gives the
// calculation as JSON numbers, the values of the texts «Фасады» shows. For
// facades that Facades::refusal() lets through.
QJsonArray derivedInputsJson(const QList<Facade> &facades, double insulationThickness,
                             double panelLength);

} // namespace FacadesJson
