// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace {
// Shows notices and questions as modal boxes, or as a label that goes away by itself. The public
// functions pack their arguments into a Request, and showRequest() offers it to the hook first;
// without one it picks the label or a box with the buttons asked for, and turns the button clicked
// into an Answer. The hook is the state all calls share, so it has to be set before the calls it
// is to answer. A notice's text goes through keptWhole() on its way to the screen, and ProgramBox
// takes the marks out again on Ctrl+C.
MessageBox::Hook &hook()
{
    // Made at the first call, so it exists however early setHook() is used. It starts empty, which
    // means that dialogs are shown.
    static MessageBox::Hook instance;
    return instance;
}

// There is no default label, so a compiler can warn when an icon is added and not handled. Stop
// leaves the switch and becomes Critical.
QMessageBox::Icon toQt(Notice::Icon icon)
{
    switch (icon) {
    case Notice::Icon::None: return QMessageBox::NoIcon;
    case Notice::Icon::Information: return QMessageBox::Information;
    case Notice::Icon::Question: return QMessageBox::Question;
    case Notice::Icon::Warning: return QMessageBox::Warning;
    case Notice::Icon::Stop: break;
    }
    return QMessageBox::Critical;
}
} // namespace

namespace {

// What keptWhole() puts into a path, and takes out of what is copied.
constexpr char16_t kBreakHere = u'\u200B'; // zero width space
constexpr char16_t kNoBreak = u'\u2060';   // word joiner
constexpr char16_t kSpace = u'\u00A0';     // no-break space

// A box whose text Ctrl+C copies as it was written, without the marks that
// keep its paths whole.
class ProgramBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class has to go first: it is what puts the box's text on the clipboard, and
        // before that there is nothing to strip.
        QMessageBox::keyPressEvent(event);
        if (event->matches(QKeySequence::Copy)) {
            QString copied = QApplication::clipboard()->text();
            // Each no-break space becomes a plain one, including any the text had of its own.
            copied.remove(kBreakHere).remove(kNoBreak).replace(kSpace, u' ');
            QApplication::clipboard()->setText(copied);
        }
    }
};

// A success said over the window for a few seconds: not modal, not in the
// window's own layout, gone at a click.
class PassingNotice : public QLabel
{
public:
    PassingNotice(QWidget *parent, const QString &text)
        : QLabel(MessageBox::keptWhole(text), parent, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("oblinor_passingNotice"));
        // showRequest() keeps no pointer to the label, so closing it, by click or by timer, must
        // also free it.
        setAttribute(Qt::WA_DeleteOnClose);
        // The keyboard focus stays where the user is typing.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        setMargin(8);
        setWordWrap(true);
        const QWidget *window = parent ? parent->window() : nullptr;
        const QRect over = window     ? window->frameGeometry()
                           : screen() ? screen()->availableGeometry()
                                      : QRect(0, 0, 800, 600);
        // A window 1000 wide allows 960; one 200 wide would allow 160, which is raised to 200.
        setMaximumWidth(qMax(200, over.width() - 40));
        // Must follow the text, margin, wrapping and maximum width, and precede move(), which
        // reckons with the final width and height.
        adjustSize();
        move(over.center().x() - width() / 2, over.bottom() - height() - 24);
        // The label is the timer's receiver: if a click has already closed and deleted it, the
        // timer does nothing.
        QTimer::singleShot(kShownFor, this, &QWidget::close);
    }

    static constexpr int kShownFor = 4000; // ms

protected:
    void mousePressEvent(QMouseEvent *) override { close(); }
};

MessageBox::Answer showRequest(QWidget *parent, const MessageBox::Request &request)
{
    using Answer = MessageBox::Answer;
    // Asked before anything is built, so passing notices reach the hook too. Its answer is
    // returned as it is, even one that the buttons would not allow.
    if (hook())
        return hook()(request);

    const Notice &notice = request.notice;
    if (request.passing) {
        (new PassingNotice(parent, notice.text))->show();
        // Returns while the label is still showing; the boxes below wait in exec().
        return Answer::Ok;
    }
    ProgramBox box(toQt(notice.icon), notice.caption, MessageBox::keptWhole(notice.text),
                   QMessageBox::NoButton, parent);
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    const MessageBox::Buttons buttons = request.buttons;
    if (buttons == MessageBox::Buttons::YesNo || buttons == MessageBox::Buttons::YesNoCancel) {
        QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        QPushButton *cancel = buttons == MessageBox::Buttons::YesNoCancel
                                  ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole)
                                  : nullptr;
        // Any default other than No and Cancel, such as the Ok that show() has by default, selects
        // «Да».
        box.setDefaultButton(request.defaultAnswer == Answer::No       ? no
                             : request.defaultAnswer == Answer::Cancel ? cancel
                                                                       : yes);
        // Escape and the title bar's close take back what was asked, when that can be.
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        // With buttons of our own the value exec() returns tells nothing usable, so the button
        // itself is compared.
        if (box.clickedButton() == yes)
            return Answer::Yes;
        // Without «Отмена», whatever is not «Да» counts as No, Escape included.
        return cancel && box.clickedButton() != no ? Answer::Cancel : Answer::No;
    }
    // Exactly two texts are needed: any other number ends in the OK box below, and choose() then
    // returns none.
    if (request.buttons == MessageBox::Buttons::Choice && request.choices.size() == 2) {
        QPushButton *first = box.addButton(request.choices[0], QMessageBox::AcceptRole);
        QPushButton *second = box.addButton(request.choices[1], QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(first);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == first)
            return Answer::Yes;
        return box.clickedButton() == second ? Answer::No : Answer::Cancel;
    }
    box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    box.exec();
    return Answer::Ok;
}

} // namespace

MessageBox::Answer MessageBox::show(QWidget *parent, const Notice &notice, Buttons buttons,
                                    Answer defaultAnswer)
{
    return showRequest(parent, Request{notice, buttons, defaultAnswer, QString(), {}});
}

std::optional<int> MessageBox::choose(QWidget *parent, const Notice &notice, const QStringList &choices)
{
    Request request{notice, Buttons::Choice, Answer::Yes, QString(), choices};
    switch (showRequest(parent, request)) {
    case Answer::Yes: return 0;
    case Answer::No: return 1;
    // No button of a two-choice box gives Ok, but a hook may; it counts as no choice.
    case Answer::Ok:
    case Answer::Cancel: break;
    }
    return std::nullopt;
}

void MessageBox::showWithDetails(QWidget *parent, const Notice &notice, const QString &details)
{
    showRequest(parent, Request{notice, Buttons::Ok, Answer::Ok, details, {}});
}

// An empty function brings the real dialogs back.
void MessageBox::setHook(Hook newHook) { hook() = std::move(newHook); }

void MessageBox::tell(QWidget *parent, const Notice &notice)
{
    Request request{notice, Buttons::Ok, Answer::Ok, QString(), {}};
    // Only Information passes by itself; the other icons, None included, wait for a click.
    request.passing = notice.icon == Notice::Icon::Information;
    showRequest(parent, request);
}

bool MessageBox::confirmReplace(QWidget *parent, const QString &path)
{
    const QString text =
        path.isEmpty()
            ? QStringLiteral("Файл с таким именем уже существует. Заменить его?")
            : QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(QFileInfo(path).fileName());
    // Anything but Yes keeps the file, Escape included.
    return show(parent, Notice{.text = text, .icon = Notice::Icon::Question}, Buttons::YesNo,
                Answer::Yes)
           == Answer::Yes;
}

// Each character of a path but its last is followed by a mark: C:\a b gets a break mark after the
// backslash and a joiner after C, the colon, a and the space, which itself becomes a no-break one.
QString MessageBox::keptWhole(const QString &text)
{
    // Qt breaks a long line at spaces and after "C:", and a path came apart
    // as «C:» / «\Users…»: in it, a break only after a separator.
    static const QRegularExpression path(
        QStringLiteral(R"((?<=^|«|: )(?:[A-Za-z]:[\\/]|\\\\|/(?=[^\s/]))[^«»\r\n]*)"),
        QRegularExpression::MultilineOption);
    QString shown;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : path.globalMatch(text)) {
        shown += QStringView(text).mid(from, match.capturedStart() - from);
        const QString found = match.captured();
        for (qsizetype i = 0; i < found.size(); ++i) {
            const QChar c = found[i];
            // Qt's layout breaks after any space, whatever the marks say.
            shown += c == u' ' ? QChar(kSpace) : c;
            // No mark follows the last character, and found[1] below is reached only when there is
            // a second one.
            if (i + 1 == found.size())
                break;
            const bool separator = c == u'\\' || c == u'/';
            // The two of a network path's start stay together.
            const bool start = i == 0 && separator && (found[1] == u'\\' || found[1] == u'/');
            shown += separator && !start ? kBreakHere : kNoBreak;
        }
        from = match.capturedEnd();
    }
    // The text after the last path; with no path in it, the whole text unchanged.
    shown += QStringView(text).mid(from);
    return shown;
}
