// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowfont.h"

#include <QFontDatabase>

#ifdef Q_OS_WIN
#include <QApplication>
#include <QEvent>
#include <QToolTip>
#endif

#ifdef Q_OS_WIN
namespace {

// Windows' style colours a tooltip's text as the visual theme says, which
// can be a grey meant for other text (Wine answers #a6a6a6): the text takes
// the tooltip colour the system gives, on the tooltip background it gives.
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
#endif

namespace WindowFont {

QStringList preferredFamilies()
{
#ifdef Q_OS_WIN
    // "MS Sans Serif" is a bitmap font on Windows, in a few sizes only: at
    // 125 or 150 % its texts come out ragged or too small. Its TrueType
    // successor has the same metrics, on every Windows since 2000.
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans")};
#else
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans")};
#endif
}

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
#ifdef Q_OS_WIN
    static const bool tooltipsKept = [] {
        if (qApp)
            qApp->installEventFilter(new ToolTipText(qApp));
        return qApp != nullptr;
    }();
    Q_UNUSED(tooltipsKept);
#endif
    QFont chosen(family);
    chosen.setStyleHint(QFont::SansSerif);
    chosen.setPixelSize(PixelSize);
    return chosen;
}

} // namespace WindowFont
