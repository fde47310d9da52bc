// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/readfile.h"
#include "io/savefile.h"
#include "spec/project.h"
#include "spec/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The project file: UTF-8 JSON, «.oblinor», holding what a job's run must not
// lose: the header, the six inputs, the prices and the house's facades.
//   {"format": "oblinor-project", "version": 1,
//    "header": {"object": …, "date": "2026-12-26", …},
//    "inputs": {"FacadeArea": 56, …},
//    "prices": {"ККУ": "38.20", …},
//    "source": "facades", "facades": [{"name": …, "width": 10.5, …}]}
// Inputs are JSON numbers written to read back to the same double, prices
// strings with a full stop and at most two decimals, so a file is the same
// whatever the locale it was saved in. Members not set are left out.
namespace ProjectFile {

inline constexpr QStringView Extension = u".oblinor";
inline constexpr int Version = 1;

// The name the user chose, with «.oblinor» added unless it ends so already.
QString withProjectExtension(const QString &path);

// Compact JSON. Refused, with the reason, when an input is not a finite
// number (JSON has no other kind), when a number of the order breaks its
// rule (Order::brokenRule), when the file would be past the read limit, and
// when it would not read back as the same document: what is saved opens.
Result<QByteArray> encode(const ProjectContents &contents, const NumberFormat &format);

// Reads strictly: JSON by its grammar, no member twice
// (JsonRead::strictDocument); every member it does not know is refused by
// name, and so is every value of the wrong kind or past its rule; a file of
// a later version, or holding what a later build reads, is refused as such,
// so that nothing a user typed is dropped silently. A member's refusal names
// it as the user reads it, then its path: «Кратность «КПГ»: 0 — не кратность:
// … ("order"."units"."КПГ"."pack")». The failure's path is left empty.
// `notices`, when given, gets what the user is told once it is open (facades
// saved before inside corners were told apart). A facade's refusal writes
// its numbers in `format`, as the facades' window does.
Result<ProjectContents> decode(const QByteArray &bytes, const NumberFormat &format,
                               QStringList *notices = nullptr);

// decode() of the file at `path`, read as every file is: a regular file, at
// most MaxReadSize bytes. `fault`, when given, tells a file that could not
// be read (it stays untouched when the file was read but refused).
Result<ProjectContents> open(const QString &path, const NumberFormat &format,
                             ReadFault *fault = nullptr, QStringList *notices = nullptr);

// Writes the file, replacing `path` only once all of it is written.
Result<Saved> save(const QString &path, const ProjectContents &contents, const NumberFormat &format);

} // namespace ProjectFile
