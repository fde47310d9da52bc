// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows has: its consoles, files another program holds open,
// a desktop moved elsewhere by the user's registry, no printer at all, its
// tooltip colours. Run alone: it changes the profile's desktop for a while.
#include "common/files.h"
#include "common/guifixture.h"
#include "io/platform.h"
#include "io/savefile.h"
#include "report/specreport.h"
#include "ui/printdialog.h"
#include "ui/windowfont.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

const QString kHeldOpenHint = QStringLiteral(
    "Возможно, файл открыт в другой программе — закройте его и повторите");
const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The text of the console's screen from `from` on, `length` characters.
QString screenText(HANDLE console, COORD from, int length)
{
    std::wstring text(std::size_t(length), L' ');
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(console, text.data(), DWORD(length), from, &read))
        return QStringLiteral("<unreadable>");
    return QString::fromWCharArray(text.data(), int(read));
}

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::optional<std::wstring> registryText(const wchar_t *name)
{
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

bool setRegistryText(const wchar_t *name, const std::wstring &text)
{
    return RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name, REG_EXPAND_SZ, text.c_str(),
                           DWORD((text.size() + 1) * sizeof(wchar_t)))
           == ERROR_SUCCESS;
}

} // namespace

class TestWindowsSystem : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
    void cleanup()
    {
        if (m_oldDesktop)
            QVERIFY(setRegistryText(L"Desktop", *m_oldDesktop));
        m_oldDesktop.reset();
        m_fixture.cleanup();
    }

    void consoleGetsTheTextItShows();
    void pipeGetsTheBytesUnchanged();
    void fileHeldOpenIsRefusedWithAHint();
    void reportsGoToTheDesktopTheSystemNames();
    void noPrinterIsSaid();
    void tooltipTextIsTheTooltipsColour();

private:
    GuiFixture m_fixture;
    std::optional<std::wstring> m_oldDesktop;
};

// A Russian console reads bytes in its code page (866): Russian text must
// reach it as the characters, whatever the code page.
void TestWindowsSystem::consoleGetsTheTextItShows()
{
    FreeConsole();
    QVERIFY2(AllocConsole(), qPrintable(Platform::lastSystemError()));
    SetConsoleOutputCP(866);
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr);
    QVERIFY(console != INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO before;
    if (!GetConsoleScreenBufferInfo(console, &before) && underWine()) {
        CloseHandle(console);
        FreeConsole();
        QSKIP("Wine makes no console without a display: tst_windowsdisplay runs this on one");
    }
    QVERIFY(GetConsoleScreenBufferInfo(console, &before));
    const int fd = _open_osfhandle(intptr_t(console), _O_WRONLY);
    QVERIFY(fd >= 0);
    {
        const std::unique_ptr<QIODevice> stream = Platform::openStandardStream(fd);
        const QByteArray text = QStringLiteral("Облицовка фасада: 12,5 м²").toUtf8();
        // A character split between two writes comes out whole.
        QCOMPARE(stream->write(text.left(3)), qint64(3));
        QCOMPARE(stream->write(text.mid(3)), qint64(text.size() - 3));
        QCOMPARE(screenText(console, before.dwCursorPosition, 25),
                 QStringLiteral("Облицовка фасада: 12,5 м²"));
    }
    _close(fd);
    FreeConsole();
}

// Redirected to a file or a pipe, the output is the same bytes as on Linux.
void TestWindowsSystem::pipeGetsTheBytesUnchanged()
{
    int ends[2];
    QCOMPARE(_pipe(ends, 4096, _O_BINARY), 0);
    const QByteArray text = QStringLiteral("Дом\t12,5\n").toUtf8();
    {
        const std::unique_ptr<QIODevice> stream = Platform::openStandardStream(ends[1]);
        QCOMPARE(stream->write(text), qint64(text.size()));
    }
    _close(ends[1]);
    QByteArray read(64, '\0');
    const int got = _read(ends[0], read.data(), unsigned(read.size()));
    _close(ends[0]);
    QCOMPARE(read.left(got), text);
}

// A spreadsheet holds its workbook shared for reading only: the save is
// refused, the file kept, and the user told what to do, in one sentence
// without the system's full stop before the program's own words.
void TestWindowsSystem::fileHeldOpenIsRefusedWithAHint()
{
    const QString path = m_fixture.path(QStringLiteral("Смета.xlsx"));
    Files::write(path, "old");
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const Result<Saved> saved = saveReplacing(path,
                                              [](QIODevice &file) { return file.write("new") == 3; });
    CloseHandle(held);
    QVERIFY(!saved);
    const QString reason = saved.failure().reason;
    QVERIFY2(reason.endsWith(kHeldOpenHint), qPrintable(reason));
    QVERIFY2(!reason.contains(QLatin1String("..")) && !reason.startsWith(QLatin1String(". ")),
             qPrintable(reason));
    QCOMPARE(Files::bytes(path), QByteArray("old"));
}

// The desktop moved (OneDrive's backup of it): the reports go where the user
// sees his desktop, not to the profile's old «Desktop».
void TestWindowsSystem::reportsGoToTheDesktopTheSystemNames()
{
    const QString home = m_fixture.reportDesktopHere(); // «Рабочий стол» not made
    Q_UNUSED(home);
    const QString moved = m_fixture.path(QStringLiteral("OneDrive/Рабочий стол"));
    QVERIFY(QDir().mkpath(moved));
    m_oldDesktop = registryText(L"Desktop");
    QVERIFY(m_oldDesktop);
    QVERIFY(setRegistryText(L"Desktop", QDir::toNativeSeparators(moved).toStdWString()));

    QCOMPARE(Platform::systemDesktopFolder(), std::optional<QString>(moved));
    QCOMPARE(reportFolder(), moved);
    QCOMPARE(reportPath(),
             QDir::toNativeSeparators(moved + QStringLiteral("/Спецификация элементов.dxf")));

    // The old Russian Windows' «Рабочий стол» in the home still comes first.
    QVERIFY(QDir().mkpath(m_fixture.reportDesktopHere()));
    QCOMPARE(reportFolder(), m_fixture.reportDesktopHere());
}

void TestWindowsSystem::noPrinterIsSaid()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this system has a printer");
    PrintDialog::setHook({}); // the real one, which finds no printer
    QPrinter printer;
    QVERIFY(!PrintDialog::exec(nullptr, printer));
    QCOMPARE(m_fixture.boxes.size(), 1);
    QCOMPARE(m_fixture.boxes[0].notice.text, QStringLiteral("Принтер не найден"));
    QCOMPARE(m_fixture.boxes[0].notice.icon, Notice::Icon::Warning);
    m_fixture.boxes.clear();
}

// A tooltip's text in the colour Windows gives tooltip text: not the visual
// theme's, which Wine answers with a grey (the panel itself the style draws
// from the theme). Only the windows platform's style asks the theme:
// tst_windowsdisplay runs this there.
void TestWindowsSystem::tooltipTextIsTheTooltipsColour()
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("the offscreen platform's style asks no visual theme: tst_windowsdisplay runs this");
    QApplication::setFont(WindowFont::font()); // as the program does at start
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), QStringLiteral("Кол-во = 56 / 0,68"),
                       &window);
    QWidget *tip = nullptr;
    QTRY_VERIFY((tip = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible())
                return widget;
        }
        return static_cast<QWidget *>(nullptr);
    }()));
    const QColor text = tip->palette().color(tip->foregroundRole());
    const auto system = [](int which) {
        const DWORD colour = GetSysColor(which);
        return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    };
    QCOMPARE(text, system(COLOR_INFOTEXT));
    QToolTip::hideText();
}

QTEST_MAIN(TestWindowsSystem)
#include "tst_windowssystem.moc"
