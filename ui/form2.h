#pragma once

#include "spec/catalogue.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class Form1;

// The input data window: six fields edited as text, red while not a number.
// It keeps nothing but its field texts; Apply hands the values to the main
// window. Modeless and not owned by the main window.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(Form1 *mainWindow);

    // Writes the six values as texts; each write colours its field.
    void fill(const InputData &input);

    QLineEdit *field(int index) const { return m_fields[index]; }
    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);

    // Shows the window and gives it the focus.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void colourField(int index);
    void apply();
    void save();
    void open();

    Form1 *m_form1;
    std::array<QLineEdit *, InputData::FieldCount> m_fields{};
    std::array<QLabel *, InputData::FieldCount> m_captions{};
};
