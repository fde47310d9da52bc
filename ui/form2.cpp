// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form2.h"

#include "io/filename.h"
#include "io/inputfile.h"
#include "report/messages.h"
#include "spec/inputfields.h"
#include "spec/numbers.h"
#include "ui/fieldcolour.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/twips.h"
#include "ui/windowfont.h"
#include "ui/windowing.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <functional>
#include <variant>

namespace {

// Enter applies when it is released, not pressed: a warning that opened on
// the press would get the release (Windows sends it to the active window,
// which the box now is) and close before it was read.
class ApplyOnEnterRelease : public QObject
{
public:
    ApplyOnEnterRelease(QObject *parent, std::function<void()> apply)
        : QObject(parent)
        , m_apply(std::move(apply))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        // A key held down repeats its press: one apply, at the release.
        if (event->type() == QEvent::KeyPress) {
            if (!key->isAutoRepeat())
                m_pressed = watched;
        } else if (!key->isAutoRepeat() && m_pressed == watched) {
            m_pressed = nullptr;
            m_apply();
        }
        return true;
    }

private:
    std::function<void()> m_apply;
    QObject *m_pressed = nullptr; // the field Enter went down in
};

} // namespace

Form2::Form2(const NumberFormat &format, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_format(format)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Исходные данные по расчёту \"Облинор\""));
    setWindowIcon(QIcon(QStringLiteral(":/icons/input.png")));
    setFont(WindowFont::font());
    setFixedSize(Twips::size(5970, 2670));

    auto *enterApplies = new ApplyOnEnterRelease(this, [this] { apply(); });
    for (int i = 0; i < InputData::FieldCount; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(i));
        edit->setGeometry(Twips::rect(45, 90 + 360 * i, 1230, 285));
        edit->setAlignment(Qt::AlignCenter);
        connect(edit, &QLineEdit::textChanged, this, [this, i] { colourField(i); });
        // Enter in a field is the Apply button for a keyboard user.
        edit->installEventFilter(enterApplies);
        m_fields[i] = edit;

        auto *caption = new QLabel(Catalogue::inputCaption(i), this);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(i));
        caption->move(Twips::toPixels(1350), Twips::toPixels(135 + 360 * i));
        caption->setFixedHeight(Twips::toPixels(195));
        caption->adjustSize();
    }

    const struct
    {
        const char *name;
        QString text;
        int left;
        void (Form2::*handler)();
        QString key; // named in the tooltip
    } buttons[] = {
        {"Command1", QStringLiteral("Применить"), 45, &Form2::apply, QStringLiteral("Enter")},
        {"Command2", QStringLiteral("Сохранить"), 2835, &Form2::save,
         QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)},
        {"Command3", QStringLiteral("Открыть"), 4410, &Form2::open,
         QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)},
    };
    for (const auto &button : buttons) {
        auto *push = new QPushButton(button.text, this);
        push->setObjectName(QLatin1String(button.name));
        push->setToolTip(QStringLiteral("%1 (%2)").arg(button.text, button.key));
        push->setGeometry(Twips::rect(button.left, 2250, 1500, 375));
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, button.handler);
    }

    // The keyboard's way to the same commands; Escape closes as the title bar does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &Form2::save);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, &Form2::open);

    m_fields[0]->setFocus();
}

void Form2::fill(const InputData &input)
{
    for (int i = 0; i < InputData::FieldCount; ++i)
        setFieldText(i, NumberToText(input.field(i), m_format));
}

QString Form2::fieldText(int index) const { return m_fields[index]->text(); }

void Form2::setFieldText(int index, const QString &text)
{
    m_fields[index]->setText(text);
    // setText keeps the colour when the text is the same; recolour anyway so
    // that a field never shows a colour that disagrees with its text.
    colourField(index);
}

void Form2::colourField(int index)
{
    ::colourField(m_fields[index], TextToNumber(m_fields[index]->text(), m_format).has_value());
}

void Form2::apply()
{
    InputFields::Texts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = fieldText(i);
    const std::variant<InputData, InputFields::NotANumber> parsed = InputFields::parse(texts, m_format);
    if (const auto *notANumber = std::get_if<InputFields::NotANumber>(&parsed)) {
        // A red field would otherwise become a silent zero in the inputs.
        const int i = notANumber->field;
        // The other decimal point is the likeliest slip: say which one is meant.
        const QString advice = notANumber->withLocalePoint.isEmpty()
                                   ? QStringLiteral("Исправьте значение, выделенное красным.")
                                   : InputFields::decimalPointHint(notANumber->withLocalePoint,
                                                                   m_format);
        MessageBox::show(this, Notice{.text = QStringLiteral("Поле «%1» не содержит числа. %2")
                                                  .arg(Catalogue::inputCaption(i), advice),
                                      .icon = Notice::Icon::Warning});
        m_fields[i]->setFocus();
        m_fields[i]->selectAll();
        return;
    }
    if (m_applyCheck && !m_applyCheck(std::get<InputData>(parsed)))
        return;
    emit applied(std::get<InputData>(parsed));
    close();
}

void Form2::save()
{
    InputFields::Texts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = fieldText(i);
    const Result<QByteArray> encoded = InputFile::encode(texts);
    if (!encoded) {
        // The file's code page would turn such a character into another one.
        MessageBox::show(
            this, Notice{.text = encoded.failure().reason + QStringLiteral(" Файл не записан."),
                         .icon = Notice::Icon::Warning});
        if (const std::optional<int> field = InputFile::unsavableField(texts))
            m_fields[*field]->setFocus();
        return;
    }
    const QByteArray &bytes = encoded.value();

    // The last file's name is proposed, or none; after «Нет» the dialog
    // starts afresh with what it proposed the first time.
    const std::optional<QString> chosen = FileDialog::chooseSavePath(
        this, {FileDialog::inputFiles(), m_lastFile, QStringLiteral(".txt"), false, true});
    if (!chosen)
        return;
    const QString &path = *chosen;

    const Result<Saved> saved = InputFile::save(path, bytes);
    if (!saved) {
        MessageBox::show(this, Notice{.text = QStringLiteral("Не удалось сохранить файл «%1».\n%2")
                                                  .arg(QDir::toNativeSeparators(path),
                                                       Report::asSentence(saved.failure().reason)),
                                      .icon = Notice::Icon::Stop});
    } else {
        m_lastFile = path;
        emit fileUsed(path);
        if (saved.value().unsynced)
            MessageBox::show(this, Notice{.text = unsyncedWarning(QDir::toNativeSeparators(path),
                                                                  *saved.value().unsynced),
                                          .icon = Notice::Icon::Warning});
    }
    bringToFront();
}

void Form2::open()
{
    const std::optional<QString> chosen = FileDialog::getOpenFileName(this);
    if (!chosen)
        return;
    const QString path = withExtension(*chosen, u".txt");
    const Result<InputFields::Texts> texts = InputFile::open(path);
    if (!texts) {
        // Not an input data file at all: the fields keep what they hold.
        MessageBox::show(this, Notice{.text = QStringLiteral("Не удалось открыть файл «%1».\n%2")
                                                  .arg(QDir::toNativeSeparators(path),
                                                       Report::asSentence(texts.failure().reason)),
                                      .icon = Notice::Icon::Stop});
        bringToFront();
        return;
    }
    for (int i = 0; i < InputData::FieldCount; ++i)
        setFieldText(i, texts.value()[i]);
    m_lastFile = path;
    emit fileUsed(path);
    bringToFront();
}

void Form2::bringToFront() { Windowing::bringToFront(*this); }

void Form2::closeEvent(QCloseEvent *event)
{
    event->accept(); // never refused
    emit closed();
}
