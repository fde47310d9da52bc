// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The open and save dialogs of the program: on Windows the system's own, in
// the system's language; elsewhere Qt's, so that its texts are Russian and its
// font is the windows' on every desktop. A cancel
// gives no path. The name typed goes through as it stands: the caller adds
// the extension and asks about overwriting. Open refuses, with a message,
// only a name that names no file even with the extension (".txt") added.
class FileDialog
{
public:
    enum class Mode { Open, Save };

    // What a dialog would show: its kind, the files it lists, and the path it
    // proposes (none: the dialog's own folder and an empty name).
    struct Request
    {
        Mode mode = Mode::Open;
        QString nameFilter;
        QString proposedPath;
        QString extension = QStringLiteral(".txt"); // what opening adds to a bare name
    };

    // The name filter of the input data files.
    static QString inputFiles();
    // The input data files, in the dialog's own folder.
    static std::optional<QString> getOpenFileName(QWidget *parent);
    // Files of another kind: a name without `extension` (".csv") means the
    // file with it added, as for the input files.
    static std::optional<QString> getOpenFileName(QWidget *parent, const QString &nameFilter,
                                                  const QString &extension);
    static std::optional<QString> getSaveFileName(QWidget *parent);

    // What a save asks of the user: the files listed, the path proposed
    // first, and the extension a name without it gets.
    struct SaveRequest
    {
        QString nameFilter;
        QString proposedPath;
        QString extension;
        // After «Нет» to replacing, the dialog comes again proposing the name
        // just refused (to choose another beside it), or, when false, what
        // it proposed the first time.
        bool proposeRefusedName = true;
        // The replace question in the input file's own words, which name no
        // file; otherwise it names the file.
        bool unnamedQuestion = false;
    };

    // The save dialog until a name is settled: an existing file is replaced
    // only once the user agrees. None when the user cancels.
    static std::optional<QString> chooseSavePath(QWidget *parent, const SaveRequest &request);

    // Where a dialog proposing `proposedPath` opens: that path when it names
    // its folder; otherwise the user's Documents folder (the home folder when
    // there is none), with the proposed name, if any, in it.
    static QString startPath(const QString &proposedPath);

    // With a hook set, no dialog is shown: the hook chooses the path.
    using Hook = std::function<std::optional<QString>(const Request &)>;
    static void setHook(Hook hook);
};
