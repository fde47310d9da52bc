// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The nine texts of the empty sheet, in the order it draws them: the title,
// then the header, two of whose captions take two lines.
inline const QStringList kSheetTexts = {
    QStringLiteral("Спецификация элементов"),
    QStringLiteral("Марка"),
    QStringLiteral("Обозначение"),
    QStringLiteral("Наименование"),
    QStringLiteral("Ед."),
    QStringLiteral("изм."),
    QStringLiteral("Кол-во"),
    QStringLiteral("Примеча-"),
    QStringLiteral("ние"),
};
