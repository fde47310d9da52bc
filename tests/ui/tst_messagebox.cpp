// SPDX-License-Identifier: GPL-3.0-or-later
// The program's boxes as shown: paths that stay whole or break at a
// separator, Russian «ОК» from Qt's standard buttons too, the replace question
// naming the file, and a saved project told without a box to click away.
#include "common/guifixture.h"
#include "common/windows.h"
#include "io/translations.h"
#include "ui/form1.h"
#include "ui/messagebox.h"
#include "ui/qtleftovers.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

QString withoutMarks(QString text)
{
    return text.remove(u'\u200B').remove(u'\u2060').replace(u'\u00A0', u' ');
}

bool isMark(QChar c) { return c == u'\u200B' || c == u'\u2060'; }

// Where a line may break in `shown` within [from, to) (Qt's own rules, which
// its text layout follows), as indexes into the text without the marks.
QList<qsizetype> breaksWithin(const QString &shown, qsizetype from, qsizetype to)
{
    QList<qsizetype> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (at > from && at < to)
            breaks << at;
    }
    return breaks;
}

// The span of `path` in `shown`, the marks counted.
std::pair<qsizetype, qsizetype> spanOf(const QString &shown, const QString &path)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < shown.size() && start < 0; ++i) {
        if (withoutMarks(shown.mid(i)).startsWith(path) && !isMark(shown[i]))
            start = i;
    }
    qsizetype end = start;
    for (qsizetype kept = 0; end < shown.size() && kept < path.size(); ++end) {
        if (!isMark(shown[end]))
            ++kept;
    }
    return {start, end};
}

// The last character before `at` that is not a mark.
QChar before(const QString &shown, qsizetype at)
{
    while (at > 0 && isMark(shown[at - 1]))
        --at;
    return at > 0 ? shown[at - 1] : QChar();
}

const QString kLongPath = QStringLiteral("C:\\Users\\Иван Петрович\\Рабочий стол\\Отчёты за 2026 год\\"
                                         "Дом на Лесной улице\\Спецификация элементов.dxf");

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
    void cleanup() { m_fixture.cleanup(); }

    void pathsBreakOnlyAfterASeparator_data();
    void pathsBreakOnlyAfterASeparator();
    void shownBoxKeepsThePathAndCopiesItAsWritten();
    void standardButtonsSayOK();
    void replaceQuestionNamesTheFile();
    void successPassesByItself();
    void savedProjectIsToldWithoutABox();

private:
    GuiFixture m_fixture;
};

void TestMessageBox::pathsBreakOnlyAfterASeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path"); // empty: the text has none
    QTest::newRow("quoted, then a reason")
        << QStringLiteral("Не удалось сохранить чертёж «%1».\nНет прав на запись в папку").arg(kLongPath)
        << kLongPath;
    QTest::newRow("after «Файл находится: »")
        << QStringLiteral("Проект сохранён.\r\nФайл находится: %1").arg(kLongPath) << kLongPath;
    QTest::newRow("network folder")
        << QStringLiteral("Нет прав на запись в папку «\\\\server-1\\Общие документы\\Сметы»")
        << QStringLiteral("\\\\server-1\\Общие документы\\Сметы");
    QTest::newRow("Linux path") << QStringLiteral(
        "Файл «/home/ivan/Рабочий стол/смета 2.pdf» сохранён, но не записан на диск")
                                << QStringLiteral("/home/ivan/Рабочий стол/смета 2.pdf");
    QTest::newRow("no path") << QStringLiteral("Кол-во = 56 / 0,68 шт, кв.м/шт") << QString();
}

// Nothing is lost or added but the marks, and Qt's line breaking finds no
// break inside the path but after a separator.
void TestMessageBox::pathsBreakOnlyAfterASeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    const QString shown = MessageBox::keptWhole(text);
    QCOMPARE(withoutMarks(shown), text);
    if (path.isEmpty()) {
        QCOMPARE(shown, text);
        return;
    }
    const auto [from, to] = spanOf(shown, path);
    QVERIFY(from >= 0);
    const QList<qsizetype> breaks = breaksWithin(shown, from, to);
    QVERIFY(!breaks.isEmpty()); // after its separators
    for (const qsizetype at : breaks) {
        const QChar c = before(shown, at);
        QVERIFY2(
            c == u'\\' || c == u'/',
            qPrintable(
                QStringLiteral("breaks after «%1»").arg(withoutMarks(shown.mid(from, at - from)))));
    }
}

// In the box itself, narrower than the path: its lines end after a
// separator or outside the path, and Ctrl+C copies the text as written.
void TestMessageBox::shownBoxKeepsThePathAndCopiesItAsWritten()
{
    MessageBox::setHook({});
    const QString text =
        QStringLiteral("Не удалось сохранить чертёж «%1».\nНет прав на запись").arg(kLongPath);
    QStringList lines;
    QString button;
    QString copied;
    m_fixture.whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            QTextLayout layout(label->text(), label->font());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(label->contentsRect().width());
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i)
                lines << label->text().mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
        }
        if (!box->buttons().isEmpty())
            button = box->buttons().constFirst()->text();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        box->accept();
    });
    MessageBox::show(nullptr, Notice{.text = text, .icon = Notice::Icon::Stop});
    QCOMPARE(button, QStringLiteral("ОК"));
    // Qt copies a box's text on Windows only.
#ifdef Q_OS_WIN
    QVERIFY2(copied.contains(text), qPrintable(copied));
#else
    QVERIFY2(copied.isEmpty() || copied.contains(text), qPrintable(copied));
#endif
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'|'))); // the path did not fit one line
    QCOMPARE(withoutMarks(lines.join(QString())), text);
    const qsizetype pathStart = text.indexOf(kLongPath);
    QString sofar;
    for (const QString &line : std::as_const(lines)) {
        sofar += withoutMarks(line);
        if (sofar.size() > pathStart && sofar.size() < pathStart + kLongPath.size())
            QVERIFY2(sofar.endsWith(u'\\'), qPrintable(lines.join(u'|')));
    }
}

// Qt's catalogue leaves «OK» Latin; our translation gives the Russian one.
void TestMessageBox::standardButtonsSayOK()
{
    QVERIFY(installQtTranslations());
    QVERIFY(installQtLeftoverTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("ОК"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

void TestMessageBox::replaceQuestionNamesTheFile()
{
    m_fixture.answers << MessageBox::Answer::Yes << MessageBox::Answer::No;
    QVERIFY(MessageBox::confirmReplace(nullptr, m_fixture.path(QStringLiteral("Смета.pdf"))));
    QVERIFY(!MessageBox::confirmReplace(nullptr));
    QCOMPARE(m_fixture.boxes.size(), 2);
    QCOMPARE(m_fixture.boxes[0].notice.text,
             QStringLiteral("Файл «Смета.pdf» уже существует. Заменить его?"));
    QCOMPARE(m_fixture.boxes[1].notice.text,
             QStringLiteral("Файл с таким именем уже существует. Заменить его?"));
    for (const MessageBox::Request &question : std::as_const(m_fixture.boxes)) {
        QCOMPARE(question.buttons, MessageBox::Buttons::YesNo);
        QCOMPARE(question.defaultAnswer, MessageBox::Answer::Yes);
        QCOMPARE(question.notice.icon, Notice::Icon::Question);
    }
}

// A success passes over the window by itself; a failure still stops for
// the user.
void TestMessageBox::successPassesByItself()
{
    MessageBox::tell(nullptr, Notice{.text = QStringLiteral("Не удалось"), .icon = Notice::Icon::Stop});
    MessageBox::tell(nullptr,
                     Notice{.text = QStringLiteral("Сохранено"), .icon = Notice::Icon::Information});
    QCOMPARE(m_fixture.boxes.size(), 2);
    QVERIFY(!m_fixture.boxes[0].passing);
    QVERIFY(m_fixture.boxes[1].passing);

    MessageBox::setHook({});
    QMainWindow window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox::tell(
        &window, Notice{.text = QStringLiteral("Проект сохранён.\r\nФайл находится: ") + kLongPath,
                        .icon = Notice::Icon::Information});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QPointer<QLabel> notice;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("oblinor_passingNotice") && widget->isVisible())
            notice = qobject_cast<QLabel *>(widget);
    }
    QVERIFY(notice);
    QCOMPARE(withoutMarks(notice->text()),
             QStringLiteral("Проект сохранён.\r\nФайл находится: ") + kLongPath);
    QVERIFY(window.frameGeometry().contains(notice->geometry().center()));
    QTRY_VERIFY_WITH_TIMEOUT(!notice, 15000); // closed and gone by itself
}

// The main window after a project is saved: no box, the caption names the
// file, and the window has no status bar and keeps its height.
void TestMessageBox::savedProjectIsToldWithoutABox()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int height = window.height();
    MessageBox::setHook({});
    const QString path = m_fixture.nextChoice(QStringLiteral("баня"));
    QAction *saveAs = window.findChild<QAction *>(QStringLiteral("ProektSohranitKak"));
    QVERIFY(saveAs);
    saveAs->trigger();
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".oblinor")));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    bool told = false;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("oblinor_passingNotice") && widget->isVisible())
            told = withoutMarks(qobject_cast<QLabel *>(widget)->text())
                       .startsWith(QStringLiteral("Проект сохранён."));
    }
    QVERIFY(told);
    QVERIFY(window.windowTitle().endsWith(QStringLiteral(" — баня.oblinor")));
    QCOMPARE(window.findChildren<QStatusBar *>().size(), 0);
    QCOMPARE(window.height(), height);
}

OBLINOR_GUI_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
