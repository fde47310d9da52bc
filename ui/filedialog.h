#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The open and save dialogs of the input window: Qt's own dialog, so that
// its texts are Russian and its font is the windows' on every desktop. A
// cancel gives no path. The name typed goes through as it stands: the
// caller adds ".txt" and asks about overwriting. Open refuses, with a
// message, only a name that names no file even with ".txt" added.
class FileDialog
{
public:
    enum class Mode { Open, Save };

    static std::optional<QString> getOpenFileName(QWidget *parent);
    static std::optional<QString> getSaveFileName(QWidget *parent);

    // With a hook set, no dialog is shown: the hook chooses the path.
    using Hook = std::function<std::optional<QString>(Mode)>;
    static void setHook(Hook hook);
};
