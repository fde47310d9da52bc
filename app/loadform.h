// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>

class QFrame;
class QLabel;

// What the splash shows for the command line: the arguments after the
// program's name joined with blanks; a text that starts with a double quote
// loses its last character and then its first. Shown only, never interpreted.
QString commandLineText(const QStringList &arguments);

// "Версии " and major.minor.revision as plain integers.
QString versionText(const QVersionNumber &version);

// The splash screen: opaque for two seconds, then fades in steps of 10 every
// 100 ms and, once down to 15, emits faded() and hides.
class LoadForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb KeyColour = 0xff0a0a0a; // RGB(10, 10, 10): never seen
    static constexpr int StartOpacity = 255;
    static constexpr int LastOpacity = 15;
    static constexpr int OpaqueMs = 2000;
    static constexpr int FadeStepMs = 100;
    static constexpr int FadeStep = 10;

    // arguments: the command line after the program's name.
    explicit LoadForm(const QStringList &arguments, QWidget *parent = nullptr);

    int opacity() const { return m_opacity; }

    // The Timer1 handler; public so the fade can be stepped without waiting.
    void tick();

signals:
    // The tick that ends the fade, while the splash is still shown: whoever
    // listens shows the main window now.
    void faded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyOpacity();

    QTimer m_fadeTimer{this};     // "Timer1", a child: a test finds it by its name
    int m_opacity = StartOpacity; // one byte's range: 0 to 255
    bool m_placed = false;
};
