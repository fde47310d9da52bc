// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"
#include "spec/numberformat.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;

// The input data window: six fields edited as text, red while not a number.
// It keeps nothing but its field texts and tells what happened: applied()
// with the six values, closed() on any closing. Whoever opens it decides what
// follows and when it ends. A top-level window of its own, owned by no window.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    // `format`: the user's, which the fields are read and filled in.
    explicit Form2(const NumberFormat &format, QWidget *parent = nullptr);

    // Writes the six values as texts; each write colours its field.
    void fill(const InputData &input);

    QLineEdit *field(int index) const { return m_fields[index]; }
    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);

    // Shows the window and gives it the focus.
    void bringToFront();

    // The input file last opened or saved, whose name a save proposes; none
    // at first.
    void setLastFile(const QString &path) { m_lastFile = path; }

    // Asked with the six numbers before they are applied: false keeps the
    // window open and applies nothing.
    void setApplyCheck(std::function<bool(const InputData &)> check)
    {
        m_applyCheck = std::move(check);
    }

signals:
    // Apply with six numbers; the window closes right after.
    void applied(const InputData &input);
    // Any closing: after Apply, by the title bar or by Escape.
    void closed();
    // An input file opened or saved, with the path it has.
    void fileUsed(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void colourField(int index);
    void apply();
    void save();
    void open();

    NumberFormat m_format;
    std::array<QLineEdit *, InputData::FieldCount> m_fields{};
    QString m_lastFile;
    std::function<bool(const InputData &)> m_applyCheck;
};
