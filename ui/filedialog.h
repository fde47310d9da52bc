#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The open and save dialogs of the input window. A cancel gives no path. The
// dialogs neither ask about overwriting nor add an extension: the caller does.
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
