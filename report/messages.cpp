// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/messages.h"

#include <QDir>

Notice Report::drawingNotice(const Result<Saved> &written)
{
    if (written && written.value().unsynced)
        return Notice{.text = unsyncedWarning(written.value().path, *written.value().unsynced),
                      .icon = Notice::Icon::Warning};
    if (written) {
        return Notice{.text = QStringLiteral("Чертеж создан и сохранен в формате DXF.\r\nФайл находится: ")
                              + written.value().path,
                      .icon = Notice::Icon::Information};
    }
    return Notice{.text = QStringLiteral("Не удалось сохранить чертёж «%1».\n%2")
                              .arg(written.failure().path, written.failure().reason),
                  .icon = Notice::Icon::Stop};
}

Notice Report::elsewhereQuestion(const Notice &failed)
{
    Notice question = failed;
    question.text += QStringLiteral("\n\nСохранить чертёж в другую папку?");
    return question;
}

Notice Report::pdfNotice(const QString &path, const Result<Saved> &saved)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (saved && saved.value().unsynced)
        return Notice{.text = unsyncedWarning(shown, *saved.value().unsynced),
                      .icon = Notice::Icon::Warning};
    if (!saved) {
        return Notice{
            .text = QStringLiteral("Не удалось сохранить PDF «%1».\n%2").arg(shown, saved.failure().reason),
            .icon = Notice::Icon::Stop};
    }
    return Notice{.text = QStringLiteral("Спецификация сохранена в формате PDF.\r\nФайл находится: ")
                          + shown,
                  .icon = Notice::Icon::Information};
}

Notice Report::workbookNotice(const QString &path, const Result<Saved> &saved)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (saved && saved.value().unsynced)
        return Notice{.text = unsyncedWarning(shown, *saved.value().unsynced),
                      .icon = Notice::Icon::Warning};
    if (!saved) {
        return Notice{.text = QStringLiteral("Не удалось сохранить книгу Excel «%1».\n%2")
                                  .arg(shown, saved.failure().reason),
                      .icon = Notice::Icon::Stop};
    }
    return Notice{.text = QStringLiteral("Спецификация сохранена в формате Excel (XLSX).\r\n"
                                         "Файл находится: ")
                          + shown,
                  .icon = Notice::Icon::Information};
}
