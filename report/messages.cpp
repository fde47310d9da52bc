// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/messages.h"

#include "spec/plural.h"

#include <QDir>

// Turns the outcome of a save or an open into the text and icon shown to the user. The notices for
// saved files all end in `savedNotice`, which picks one of three results: failure, saved but not
// synced, or saved. Its callers supply the wording, with %1 and %2 left in the failure text for it
// to fill. The drawing's notice has no path argument, so it takes the path from whichever side of
// the result is present. Counted nouns are built separately, by `countText`.
Notice Report::drawingNotice(const Result<Saved> &written)
{
    // «Чертеж … сохранен», without the letter ё: the drawing's message as it always read.
    return savedNotice(written ? written.value().path : written.failure().path, written,
                       QStringLiteral("Не удалось сохранить чертёж «%1».\n%2"),
                       QStringLiteral("Чертеж создан и сохранен в формате DXF."));
}

Notice Report::elsewhereQuestion(const Notice &failed)
{
    // Works on a copy, so the question keeps the failure's icon and its full text above the added
    // line.
    Notice question = failed;
    question.text += QStringLiteral("\n\nСохранить чертёж в другую папку?");
    return question;
}

namespace {

// A document saved as `format`: where it went, that it may not survive a
// power loss, or why it was not saved, the same way for every format.
Notice documentNotice(const QString &path, const Result<Saved> &saved, const QString &failed,
                      const QString &format)
{
    // Only the success text is completed here; `failed` passes through with its placeholders
    // intact.
    return Report::savedNotice(path, saved, failed,
                               QStringLiteral("Спецификация сохранена в формате %1.").arg(format));
}

} // namespace

Notice Report::pdfNotice(const QString &path, const Result<Saved> &saved)
{
    return documentNotice(path, saved, QStringLiteral("Не удалось сохранить PDF «%1».\n%2"),
                          QStringLiteral("PDF"));
}

Notice Report::workbookNotice(const QString &path, const Result<Saved> &saved)
{
    return documentNotice(path, saved, QStringLiteral("Не удалось сохранить книгу Excel «%1».\n%2"),
                          QStringLiteral("Excel (XLSX)"));
}

Notice Report::savedNotice(const QString &path, const Result<Saved> &saved, const QString &failed,
                           const QString &done)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Must come first: the value read below exists only on success. Path and reason go into one
    // `arg` call, so a "%2" within a file name is not taken for a placeholder.
    if (!saved)
        return Notice{.text = failed.arg(shown, asSentence(saved.failure().reason)),
                      .icon = Notice::Icon::Stop};
    // The file was written, but the warning replaces `done` entirely, so the caller's success text
    // is not shown.
    if (saved.value().unsynced)
        return Notice{.text = unsyncedWarning(shown, *saved.value().unsynced),
                      .icon = Notice::Icon::Warning};
    return Notice{.text = done + QStringLiteral("\r\nФайл находится: ") + shown,
                  .icon = Notice::Icon::Information};
}

Notice Report::projectNotice(const QString &path, const Result<Saved> &saved)
{
    return savedNotice(path, saved, QStringLiteral("Не удалось сохранить проект «%1».\n%2"),
                       QStringLiteral("Проект сохранён."));
}

Notice Report::priceListNotice(const QString &path, const Result<Saved> &saved)
{
    return savedNotice(path, saved, QStringLiteral("Не удалось сохранить файл цен «%1».\n%2"),
                       QStringLiteral("Цены сохранены."));
}

Notice Report::projectOpenFailed(const Failure &failure)
{
    return Notice{.text = QStringLiteral("Не удалось открыть проект «%1».\n%2")
                              .arg(QDir::toNativeSeparators(failure.path), asSentence(failure.reason)),
                  .icon = Notice::Icon::Stop};
}

QString Report::asSentence(const QString &reason)
{
    QString sentence = reason;
    // The emptiness test guards the access to the first character. A reason starting with a digit,
    // a quote or a capital is left unchanged.
    if (!sentence.isEmpty() && sentence[0].isLower())
        sentence[0] = sentence[0].toUpper();
    return sentence;
}

QString Report::countText(qsizetype count, const char *one, const char *few, const char *many)
{
    const char *noun = Plural::pick(count, one, few, many);
    // Grouped by threes from five digits on, as Russian typesetting has it: 1004, 10 000.
    QString digits = QString::number(count);
    // Works from the right, so an inserted space never shifts the positions still to come: 1234567
    // becomes "1234 567" at 4, then "1 234 567" at 1. Stopping before 0 avoids a leading space, as
    // with 186402, split only at 3.
    if (digits.size() > 4) {
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, u' ');
    }
    // The noun arrives as bytes and is decoded as UTF-8, so callers must pass the three forms in
    // that encoding.
    return QStringLiteral("%1 %2").arg(digits, QString::fromUtf8(noun));
}

QString Report::markCount(qsizetype count) { return countText(count, "марка", "марки", "марок"); }
