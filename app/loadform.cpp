// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadform.h"

#include "ui/pngpicture.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

namespace {

// The geometry is laid out at 96 dpi (15 twips to a pixel), so the point sizes
// are turned into pixels at that resolution too; otherwise a screen with
// another dpi would grow the texts out of their places.
QFont splashFont(const QStringList &families, qreal points)
{
    QFont font;
    font.setFamily(WindowFont::installedFamily(families));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 96 / 72));
    font.setBold(true);
    return font;
}

QFont arial(qreal points)
{
    return splashFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, points);
}

// The panel, its plain box filled as four bands. Qt draws such a box as one
// outline per pixel of its width, which took more of the splash's first paint
// than anything else of ours but the texts. The pixels are Qt's own: in device
// pixels, rounded as Qt rounds them on a scaled screen.
class Panel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal ratio = painter.device()->devicePixelRatio();
        painter.scale(1 / ratio, 1 / ratio);
        const QRect frame = frameRect();
        const QRect box(qRound(frame.x() * ratio), qRound(frame.y() * ratio),
                        qRound(frame.width() * ratio), qRound(frame.height() * ratio));
        const int line = qRound(lineWidth() * ratio);
        const QColor colour = palette().color(foregroundRole());
        const int side = box.height() - 2 * line;
        painter.fillRect(box.left(), box.top(), box.width(), line, colour);
        painter.fillRect(box.left(), box.bottom() - line + 1, box.width(), line, colour);
        painter.fillRect(box.left(), box.top() + line, line, side, colour);
        painter.fillRect(box.right() - line + 1, box.top() + line, line, side, colour);
    }
};

// The labels have no background of their own: what lies beneath shows through.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QColor colour,
                  const QFont &font, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The logo at its natural 128 pixels, from logo@2x.png on a screen of more
// pixels than one to a point.
QPixmap logoPicture(qreal pixelRatio)
{
    return QPixmap::fromImage(
        readPngAt(QStringLiteral(":/icons/logo.png"), QSize(128, 128), pixelRatio));
}

} // namespace

QString commandLineText(const QStringList &arguments)
{
    QString text = arguments.join(QLatin1Char(' '));
    if (text.startsWith(QLatin1Char('"'))) {
        text.chop(1);
        text.remove(0, 1); // nothing left to remove after a lone quote
    }
    return text;
}

QString versionText(const QVersionNumber &version)
{
    return QStringLiteral("Версии %1.%2.%3")
        .arg(QString::number(version.majorVersion()), QString::number(version.minorVersion()),
             QString::number(version.microVersion()));
}

LoadForm::LoadForm(const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("LoadForm"));
    setFixedSize(Twips::size(7080, 3570));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // It is hidden, never closed, and must not keep the program alive.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The background is the key colour, and the key colour is never seen: the
    // window is translucent and paints nothing but the panel and its contents.
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgb(KeyColour));
    setPalette(background);

    // Created first, so it lies beneath everything else.
    auto *shape = new Panel(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(Twips::rect(30, 30, 6900, 3345));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(5);
    QPalette panel = shape->palette();
    panel.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    panel.setColor(QPalette::WindowText, Qt::black);
    shape->setPalette(panel);
    shape->setAutoFillBackground(true);
    // Without a compositor translucency shows black: the shape cuts the margins.
    setMask(shape->geometry());

    const QString title = QCoreApplication::applicationName();
    auto *product = makeLabel(this, "lblProductName", title, QColor(0, 192, 192), arial(32.25),
                              Qt::AlignHCenter);
    product->setGeometry(Twips::rect(0, 315, 6975, 765));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(logoPicture(devicePixelRatioF()));
    logo->move(Twips::toPixels(2610), Twips::toPixels(1080));
    logo->adjustSize();

    auto *platform = makeLabel(this, "lblPlatform", QStringLiteral("Продукт"), Qt::black,
                               arial(15.75), Qt::AlignLeft);
    platform->move(Twips::toPixels(135), Twips::toPixels(1845));
    platform->adjustSize();

    auto *version = makeLabel(
        this, "lblVersion",
        versionText(QVersionNumber::fromString(QCoreApplication::applicationVersion())), Qt::black,
        arial(12), Qt::AlignLeft);
    version->move(Twips::toPixels(135), Twips::toPixels(2205));
    version->adjustSize();

    auto *credit = makeLabel(this, "Label1",
                             QStringLiteral("Бесплатная версия программы от \"ТРОНАК\"")
                                 + QLatin1Char(' ') + QStringLiteral("(www.example.com)"),
                             QColor(255, 0, 0), arial(9.75), Qt::AlignHCenter);
    credit->setGeometry(Twips::rect(90, 3015, 6810, 285));

    // Wider than the window on purpose: a long text is cut at the right edge.
    auto *commandLine = makeLabel(this, "Label2", commandLineText(arguments), QColor(0, 0, 255),
                                  splashFont({QStringLiteral("MS Sans Serif")}, 8.25), Qt::AlignLeft);
    commandLine->setGeometry(Twips::rect(90, 90, 8790, 285));

    applyOpacity();
    m_fadeTimer.setObjectName(QStringLiteral("Timer1"));
    connect(&m_fadeTimer, &QTimer::timeout, this, &LoadForm::tick);
    m_fadeTimer.start(OpaqueMs);
}

void LoadForm::tick()
{
    if (m_opacity <= LastOpacity) {
        // The main window first: hiding the only visible window must not
        // look like the end of the program.
        emit faded();
        hide();
        m_fadeTimer.stop();
        return;
    }
    m_fadeTimer.setInterval(FadeStepMs);
    m_opacity -= FadeStep;
    applyOpacity();
}

void LoadForm::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        if (QScreen *where = screen())
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                            where->availableGeometry()));
    }
    QWidget::showEvent(event);
}

void LoadForm::applyOpacity()
{
    setWindowOpacity(m_opacity / 255.0);
    // On X11 the new opacity waits in the request buffer until something is
    // drawn; a repaint sends it on at once, so the fade is seen step by step.
    update();
}
