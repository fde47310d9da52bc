// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/files.h"
#include "common/filesizelimit.h"
#include "io/savefile.h"
#include "spec/result.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

// A save that runs out of disk (writes past `limit` bytes fail) while it
// replaces an old file `name` in a folder of its own. Checks what every such
// save must keep: the failure names the path, the old file is whole and no
// temporary file is left beside it. Gives the failure to check its reason;
// none, with the test failed, when the save did not fail or kept nothing.
// The test starts with SKIP_UNLESS_FILE_SIZE_LIMIT().
inline std::optional<Failure> failureOnAFullDisk(const QString &name, qint64 limit,
                                                 const std::function<Result<Saved>(const QString &)> &save)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray old = "the old file, kept whole\r\n";
    Files::write(path, old);
    std::optional<Result<Saved>> saved;
    {
        const FileSizeLimit diskFull(limit);
        saved.emplace(save(path));
    }
    [&] {
        QVERIFY2(!*saved, "the save went through on a full disk");
        QCOMPARE(saved->failure().path, path);
        QCOMPARE(Files::bytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }();
    if (QTest::currentTestFailed())
        return std::nullopt;
    return saved->failure();
}
