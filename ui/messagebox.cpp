// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
MessageBox::Hook &hook()
{
    static MessageBox::Hook instance;
    return instance;
}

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
        box.setDefaultButton(request.defaultAnswer == Answer::No       ? no
                             : request.defaultAnswer == Answer::Cancel ? cancel
                                                                       : yes);
        // Escape and the title bar's close take back what was asked, when that can be.
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes)
            return Answer::Yes;
        return cancel && box.clickedButton() != no ? Answer::Cancel : Answer::No;
    }
    box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    box.exec();
    return Answer::Ok;
}

} // namespace

MessageBox::Answer MessageBox::show(QWidget *parent, const Notice &notice, Buttons buttons,
                                    Answer defaultAnswer)
{
    return showRequest(parent, Request{notice, buttons, defaultAnswer, QString()});
}

void MessageBox::showWithDetails(QWidget *parent, const Notice &notice, const QString &details)
{
    showRequest(parent, Request{notice, Buttons::Ok, Answer::Ok, details});
}

void MessageBox::setHook(Hook newHook) { hook() = std::move(newHook); }

bool MessageBox::confirmReplace(QWidget *parent)
{
    return show(parent,
                Notice{.text = QStringLiteral("Файл с таким именем уже существует. Заменить его?"),
                       .icon = Notice::Icon::Question},
                Buttons::YesNo, Answer::Yes)
           == Answer::Yes;
}
