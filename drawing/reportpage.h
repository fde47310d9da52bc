// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <functional>

class QPainter;

// A page, painted into the part of the page inside the margins. Only a
// declaration here, so that what lists pages needs no QtGui.
using ReportPage = std::function<void(QPainter &painter, const QRectF &area)>;
