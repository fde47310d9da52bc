// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowfont.h"

#include "io/platform.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QToolTip>

namespace {

// Where the style colours a tooltip's text as the visual theme says, the text
// takes the tooltip colour the system gives, on the tooltip background it gives.
class ToolTipText : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // On showing: the style polishes the tooltip in its own handler of
        // the polish event, after any filter.
        if (event->type() == QEvent::Show && watched->inherits("QTipLabel")) {
            auto *tip = static_cast<QWidget *>(watched);
            QPalette palette = tip->palette();
            const QColor text = QToolTip::palette().color(QPalette::ToolTipText);
            palette.setColor(QPalette::ToolTipText, text);
            palette.setColor(QPalette::WindowText, text);
            tip->setPalette(palette);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace WindowFont {

QStringList preferredFamilies() { return Platform::windowSystem().windowFontFamilies; }

QString chooseFamily(const QStringList &wanted, const QStringList &installed, const QString &fallback)
{
    for (const QString &name : wanted) {
        for (const QString &family : installed) {
            if (family.compare(name, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return fallback;
}

QString chooseFamily(const QStringList &installed, const QString &fallback)
{
    return chooseFamily(preferredFamilies(), installed, fallback);
}

QString installedFamily(const QStringList &wanted)
{
    return chooseFamily(wanted, QFontDatabase::families(), font().family());
}

QFont font()
{
    // Only the family is kept: a font object must not outlive the application.
    static const QString family = [] {
        // The desktop's own sans serif, when none of ours is installed.
        const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return chooseFamily(QFontDatabase::families(), fallback);
    }();
    static const bool tooltipsKept = [] {
        if (qApp && Platform::windowSystem().toolTipTextFromSystem)
            qApp->installEventFilter(new ToolTipText(qApp));
        return qApp != nullptr;
    }();
    Q_UNUSED(tooltipsKept);
    QFont chosen(family);
    chosen.setStyleHint(QFont::SansSerif);
    chosen.setPixelSize(PixelSize);
    return chosen;
}

} // namespace WindowFont
