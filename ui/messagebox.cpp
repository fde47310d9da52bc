// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
// Shows the program's message boxes, unless a hook answers in their place. The calls that ask the
// user something pack it into a Request for showRequest, which either hands it to the hook or
// builds a QMessageBox and turns the clicked button back into an Answer. The hook is one
// function-local static reached by reference, so setting it once changes the answer to later boxes
// whoever opens them.
MessageBox::Hook &hook()
{
    static MessageBox::Hook instance;
    return instance;
}

// Stop shares the last return with any value outside the enum, so an unexpected icon shows as
// critical. With no default label, a compiler can still point out an enumerator left out here.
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

MessageBox::Answer showRequest(QWidget *parent, const MessageBox::Request &request)
{
    using Answer = MessageBox::Answer;
    // Tested before a widget is built, so a hooked call needs neither a screen nor `parent`.
    if (hook())
        return hook()(request);

    const Notice &notice = request.notice;
    QMessageBox box(toQt(notice.icon), notice.caption, notice.text, QMessageBox::NoButton, parent);
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    const MessageBox::Buttons buttons = request.buttons;
    if (buttons == MessageBox::Buttons::YesNo || buttons == MessageBox::Buttons::YesNoCancel) {
        QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        QPushButton *cancel = buttons == MessageBox::Buttons::YesNoCancel
                                  ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole)
                                  : nullptr;
        // Whatever is neither No nor Cancel makes Yes the default, including Ok, which show()
        // passes when its caller names no default.
        box.setDefaultButton(request.defaultAnswer == Answer::No       ? no
                             : request.defaultAnswer == Answer::Cancel ? cancel
                                                                       : yes);
        // Escape and the title bar's close take back what was asked, when that can be.
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes)
            return Answer::Yes;
        // Without a Cancel button, all but Yes counts as No; with one, all but Yes and No counts
        // as Cancel.
        return cancel && box.clickedButton() != no ? Answer::Cancel : Answer::No;
    }
    // A Choice with any other number of texts falls through to the plain OK box below and is
    // answered Ok.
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
    // Yes and No stand for the places in `choices`: a click on the second button comes back as No
    // and gives 1. Ok and Cancel both mean that nothing was chosen.
    switch (showRequest(parent, request)) {
    case Answer::Yes: return 0;
    case Answer::No: return 1;
    case Answer::Ok:
    case Answer::Cancel: break;
    }
    return std::nullopt;
}

void MessageBox::showWithDetails(QWidget *parent, const Notice &notice, const QString &details)
{
    showRequest(parent, Request{notice, Buttons::Ok, Answer::Ok, details, {}});
}

// An empty function brings the real dialogs back, since showRequest tests the hook at each call.
void MessageBox::setHook(Hook newHook) { hook() = std::move(newHook); }

// Enter replaces the file, while Escape answers No and so gives false.
bool MessageBox::confirmReplace(QWidget *parent)
{
    return show(parent,
                Notice{.text = QStringLiteral("Файл с таким именем уже существует. Заменить его?"),
                       .icon = Notice::Icon::Question},
                Buttons::YesNo, Answer::Yes)
           == Answer::Yes;
}
