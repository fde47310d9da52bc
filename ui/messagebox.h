// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/notice.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Every message box of the program goes through here, so that a test can
// answer it and read what it would have shown.
class MessageBox
{
public:
    enum class Buttons { Ok, YesNo, YesNoCancel, Choice };
    enum class Answer { Ok, Yes, No, Cancel };

    struct Request
    {
        Notice notice;
        Buttons buttons = Buttons::Ok;
        Answer defaultAnswer = Answer::Ok;
        QString details; // behind the box's «Подробнее…», for what is too long to show
        // Buttons::Choice: the two choices' texts, answered Yes and No; Cancel takes back.
        QStringList choices{};
        // A notice that closes itself after a few seconds and keeps nothing
        // waiting (tell()'s of a success): no box, no button.
        bool passing = false;
    };

    static Answer show(QWidget *parent, const Notice &notice, Buttons buttons = Buttons::Ok,
                       Answer defaultAnswer = Answer::Ok);
    // A question with two choices of their own and «Отмена»: the index of
    // the one chosen, none for «Отмена» (or Escape).
    static std::optional<int> choose(QWidget *parent, const Notice &notice, const QStringList &choices);
    // An OK box of normal size whatever the length of `details`.
    static void showWithDetails(QWidget *parent, const Notice &notice, const QString &details);
    // A notice that asks nothing: a success passes by itself over `parent`
    // (no modal box to click away, nothing added to the window); a warning
    // or a failure is a box as show()'s.
    static void tell(QWidget *parent, const Notice &notice);
    // Whether the existing file `path` may be replaced, Yes the default:
    // «Файл «name» уже существует. Заменить его?», or, with no path, the input
    // file's own "Файл с таким именем уже существует. Заменить его?".
    static bool confirmReplace(QWidget *parent, const QString &path = QString());

    // `text` as a box shows it: a path in it (after «, after ": " or at a
    // line's start, to » or the line's end) may break only after a
    // separator, never at its spaces or after its drive's colon.
    static QString keptWhole(const QString &text);

    // With a hook set, no dialog is shown: the hook sees the request and answers.
    using Hook = std::function<Answer(const Request &)>;
    static void setHook(Hook hook);
};
