// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows has: its consoles, files another program holds open,
// file attributes, extended-length paths, the programs' manifests, a desktop
// moved elsewhere by the user's registry, no printer at all, its tooltip
// colours. Run alone: it changes the profile's desktop for a while.
#include "common/files.h"
#include "common/guifixture.h"
#include "io/platform.h"
#include "io/savefile.h"
#include "report/specreport.h"
#include "ui/printdialog.h"
#include "ui/windowfont.h"

#include <QDirIterator>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolTip>
#include <QXmlStreamReader>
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

// A console of the test's own in place of any it had, its output in
// `codePage` when one is given, and where its cursor stands. `failure` says
// why there is none; `noDisplay`, that Wine made none without a display.
struct Console
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    CONSOLE_SCREEN_BUFFER_INFO before{};
    bool noDisplay = false;
    QString failure;
};

Console newConsole(UINT codePage = 0)
{
    FreeConsole();
    Console console;
    if (!AllocConsole()) {
        console.failure = Platform::lastSystemError();
        return console;
    }
    if (codePage != 0)
        SetConsoleOutputCP(codePage);
    console.handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
    if (console.handle == INVALID_HANDLE_VALUE) {
        console.failure = QStringLiteral("CONOUT$: ") + Platform::lastSystemError();
        return console;
    }
    if (!GetConsoleScreenBufferInfo(console.handle, &console.before)) {
        console.failure = QStringLiteral("the console's buffer: ") + Platform::lastSystemError();
        console.noDisplay = underWine();
        CloseHandle(console.handle);
        console.handle = INVALID_HANDLE_VALUE;
        FreeConsole();
    }
    return console;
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

DWORD attributes(const QString &path)
{
    return GetFileAttributesW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()));
}

// The attributes the system gives a file made plainly in `folder`.
DWORD plainFileAttributes(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("plain"));
    Files::write(path, "plain");
    const DWORD plain = attributes(path);
    QFile::remove(path);
    return plain;
}

// The program's own temporary files left in `folder`.
QStringList temporaryFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".~oblinor-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

const DWORD kAlwaysFails = 1000000;

// A hook failing the first `count` tries of `step` with `error`.
Platform::SaveStepHook failing(Platform::SaveStep step, DWORD error, DWORD count, DWORD *tries)
{
    return [=](Platform::SaveStep asked, const QString &) -> unsigned long {
        if (asked != step)
            return 0;
        return ++*tries <= count ? error : 0;
    };
}

// The XML of the application manifest in `program`'s resources.
QByteArray manifestOf(const QString &program)
{
    const HMODULE module = LoadLibraryExW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(program).utf16()), nullptr,
        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return QByteArray();
    QByteArray xml;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        if (const HGLOBAL loaded = LoadResource(module, found))
            xml = QByteArray(static_cast<const char *>(LockResource(loaded)),
                             qsizetype(SizeofResource(module, found)));
    }
    FreeLibrary(module);
    return xml;
}

} // namespace

Q_DECLARE_METATYPE(Platform::SaveStep)

class TestWindowsSystem : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.init(); }
    void cleanup()
    {
        Platform::setSaveStepHook({});
        Platform::setSyncHook({});
        if (m_oldDesktop)
            QVERIFY(setRegistryText(L"Desktop", *m_oldDesktop));
        m_oldDesktop.reset();
        m_fixture.cleanup();
    }

    void consoleGetsTheTextItShows();
    void pipeGetsTheBytesUnchanged();
    void tableFitsTheConsole();
    void fileHeldOpenIsRefusedWithAHint();
    void savedFileTakesTheReplacedFilesAttributes_data();
    void savedFileTakesTheReplacedFilesAttributes();
    void anotherProgramLookingIntoTheNewFileDoesNotStopTheSave();
    void refusalsWaitAndPass_data();
    void refusalsWaitAndPass();
    void refusalsSayWhatStoodInTheWay_data();
    void refusalsSayWhatStoodInTheWay();
    void longPathsAreExtendedLength_data();
    void longPathsAreExtendedLength();
    void aLongPathIsSaved();
    void programsDeclareLongPathsAndTheirSystems_data();
    void programsDeclareLongPathsAndTheirSystems();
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
    const Console made = newConsole(866);
    if (made.noDisplay)
        QSKIP("Wine makes no console without a display: tst_windowsdisplay runs this on one");
    QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
    const HANDLE console = made.handle;
    const CONSOLE_SCREEN_BUFFER_INFO &before = made.before;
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

// oblinor-cli in a console narrower than its table: the lines fit the
// console's width, the names shortened; a pipe has no width to fit.
void TestWindowsSystem::tableFitsTheConsole()
{
    const Console made = newConsole();
    if (made.noDisplay)
        QSKIP("Wine makes no console without a display: tst_windowsdisplay runs this on one");
    QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
    const HANDLE console = made.handle;
    const CONSOLE_SCREEN_BUFFER_INFO &before = made.before;
    const int width = before.srWindow.Right - before.srWindow.Left + 1;
    const int fd = _open_osfhandle(intptr_t(console), _O_WRONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(Platform::consoleColumns(fd), std::optional<int>(width));
    int ends[2];
    QCOMPARE(_pipe(ends, 4096, _O_BINARY), 0);
    QCOMPARE(Platform::consoleColumns(ends[1]), std::nullopt);
    _close(ends[0]);
    _close(ends[1]);
    QVERIFY2(width < 115, qPrintable(QString::number(width)));

    // The program writes into this console as a command typed there would.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    QVERIFY(SetHandleInformation(console, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT));
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    QProcess cli;
    cli.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    cli.start(QStringLiteral(OBLINOR_CLI_PATH), {QStringLiteral("--format"), QStringLiteral("table")});
    const bool ended = cli.waitForFinished(60000);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    QVERIFY2(ended && cli.exitCode() == 0, cli.readAllStandardError().constData());
    QStringList lines;
    for (SHORT row = before.dwCursorPosition.Y; row < before.dwCursorPosition.Y + 18; ++row)
        lines << screenText(console, COORD{0, row}, width);
    _close(fd);
    FreeConsole();
    QVERIFY2(lines[0].startsWith(QStringLiteral("Марка")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines[17].trimmed().startsWith(QStringLiteral("ШС 4,2.20 Ц")),
             qPrintable(lines.join(u'\n')));
    for (const QString &line : std::as_const(lines))
        QVERIFY2(line.trimmed().size() < width, qPrintable(line)); // one column spare
    QVERIFY2(lines.join(QString()).contains(u'…'), qPrintable(lines.join(u'\n')));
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

// The new file is hidden and temporary while it is written (Explorer shows
// no half-made file on the desktop), and takes the attributes of the file it
// replaces, or a plain new file's, before it is put in place: a saved file
// never stays hidden, and a hidden one the user kept hidden stays so.
void TestWindowsSystem::savedFileTakesTheReplacedFilesAttributes_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<DWORD>("given"); // set on the replaced file
    QTest::newRow("new file") << false << DWORD(0);
    QTest::newRow("plain file") << true << DWORD(0);
    QTest::newRow("hidden file") << true << DWORD(FILE_ATTRIBUTE_HIDDEN);
}

void TestWindowsSystem::savedFileTakesTheReplacedFilesAttributes()
{
    QFETCH(bool, exists);
    QFETCH(DWORD, given);
    const QString folder = m_fixture.path(QStringLiteral("Рабочий стол"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Спецификация элементов.dxf");
    DWORD expected = plainFileAttributes(folder);
    if (exists) {
        Files::write(path, "old");
        if (given) {
            QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t *>(path.utf16()),
                                       attributes(path) | given));
            if (!(attributes(path) & given))
                QSKIP("this file system keeps no such attribute");
        }
        expected = attributes(path) | FILE_ATTRIBUTE_ARCHIVE;
    }
    DWORD whileWritten = INVALID_FILE_ATTRIBUTES;
    Platform::setSyncHook([&](Platform::Sync kind, const QString &written) -> Result<> {
        if (kind == Platform::Sync::Data)
            whileWritten = attributes(written);
        return {};
    });
    DWORD beforeRename = INVALID_FILE_ATTRIBUTES;
    Platform::setSaveStepHook([&](Platform::SaveStep step, const QString &) -> unsigned long {
        if (step == Platform::SaveStep::Rename) {
            const QStringList temporary = temporaryFilesIn(folder);
            if (temporary.size() == 1)
                beforeRename = attributes(QDir(folder).filePath(temporary[0]));
        }
        return 0;
    });
    const Result<Saved> saved = saveBytes(path, "new");
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    QVERIFY(whileWritten != INVALID_FILE_ATTRIBUTES);
    QVERIFY2(whileWritten & FILE_ATTRIBUTE_HIDDEN, qPrintable(QString::number(whileWritten, 16)));
    // Wine shows every name that starts with a full stop as hidden, whatever
    // its attributes: the temporary file's name does.
    if (underWine())
        beforeRename &= ~DWORD(FILE_ATTRIBUTE_HIDDEN) | (expected & FILE_ATTRIBUTE_HIDDEN);
    QCOMPARE(beforeRename, expected);
    QCOMPARE(attributes(path), expected);
    QCOMPARE(Files::bytes(path), QByteArray("new"));
    QCOMPARE(temporaryFilesIn(folder), QStringList());
}

// What the desktop shell does to a new file on the desktop: it opens it to
// read while it is still being written, and may hold it through the rename.
// It can only do so sharing writing and deleting, which keeps no rename
// from it; a reader that shares less is refused, not the save.
void TestWindowsSystem::anotherProgramLookingIntoTheNewFileDoesNotStopTheSave()
{
    const QString folder = m_fixture.path(QString());
    const QString path = m_fixture.path(QStringLiteral("Смета.pdf"));
    Files::write(path, "old");
    HANDLE shell = INVALID_HANDLE_VALUE;
    DWORD narrowError = 0;
    Platform::setSyncHook([&](Platform::Sync kind, const QString &written) -> Result<> {
        if (kind != Platform::Sync::Data)
            return {};
        const auto *name = reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(written).utf16());
        const HANDLE narrow = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        narrowError = narrow == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (narrow != INVALID_HANDLE_VALUE)
            CloseHandle(narrow);
        shell = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
        return {};
    });
    const Result<Saved> saved = saveBytes(path, "new");
    const bool looked = shell != INVALID_HANDLE_VALUE;
    if (looked)
        CloseHandle(shell);
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    QVERIFY(looked);
    QCOMPARE(narrowError, DWORD(ERROR_SHARING_VIOLATION));
    QCOMPARE(Files::bytes(path), QByteArray("new"));
    QCOMPARE(temporaryFilesIn(folder), QStringList());
}

// A refusal that passes (another program that peeked at the file) is waited
// out, for the creation of the new file and for its rename alike.
void TestWindowsSystem::refusalsWaitAndPass_data()
{
    QTest::addColumn<Platform::SaveStep>("step");
    QTest::addColumn<DWORD>("error");
    QTest::newRow("rename, sharing violation")
        << Platform::SaveStep::Rename << DWORD(ERROR_SHARING_VIOLATION);
    QTest::newRow("rename, access denied") << Platform::SaveStep::Rename << DWORD(ERROR_ACCESS_DENIED);
    QTest::newRow("create, sharing violation")
        << Platform::SaveStep::Create << DWORD(ERROR_SHARING_VIOLATION);
    QTest::newRow("create, access denied") << Platform::SaveStep::Create << DWORD(ERROR_ACCESS_DENIED);
}

void TestWindowsSystem::refusalsWaitAndPass()
{
    QFETCH(Platform::SaveStep, step);
    QFETCH(DWORD, error);
    const QString path = m_fixture.path(QStringLiteral("t.dxf"));
    Files::write(path, "old");
    DWORD tries = 0;
    Platform::setSaveStepHook(failing(step, error, 5, &tries));
    const Result<Saved> saved = saveBytes(path, "new");
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    QCOMPARE(tries, DWORD(6));
    QCOMPARE(Files::bytes(path), QByteArray("new"));
    QCOMPARE(temporaryFilesIn(m_fixture.path(QString())), QStringList());
}

// A refusal that lasts is said as what it is: the hint of a file held open
// only where another program holds it; the old file kept, no new one left.
void TestWindowsSystem::refusalsSayWhatStoodInTheWay_data()
{
    QTest::addColumn<QString>("setUp"); // held, read-only, missing or plain
    QTest::addColumn<Platform::SaveStep>("step");
    QTest::addColumn<DWORD>("error");    // injected on every try; 0: none
    QTest::addColumn<QString>("reason"); // %1 the folder; empty: any ending in the hint
    QTest::newRow("held by another program")
        << "held" << Platform::SaveStep::Rename << DWORD(0) << QString();
    QTest::newRow("read-only") << "read-only" << Platform::SaveStep::Rename << DWORD(0)
                               << QStringLiteral("файл только для чтения");
    QTest::newRow("folder refuses the new file")
        << "missing" << Platform::SaveStep::Create << DWORD(ERROR_ACCESS_DENIED)
        << QStringLiteral("нет прав на запись в папку «%1»");
    QTest::newRow("folder refuses the rename")
        << "missing" << Platform::SaveStep::Rename << DWORD(ERROR_ACCESS_DENIED)
        << QStringLiteral("нет прав на запись в папку «%1»");
    QTest::newRow("folder refuses the replace")
        << "plain" << Platform::SaveStep::Rename << DWORD(ERROR_ACCESS_DENIED)
        << QStringLiteral("нет прав на запись в папку «%1»");
}

void TestWindowsSystem::refusalsSayWhatStoodInTheWay()
{
    QFETCH(QString, setUp);
    QFETCH(Platform::SaveStep, step);
    QFETCH(DWORD, error);
    QFETCH(QString, reason);
    const QString folder = m_fixture.path(QStringLiteral("Отчёты"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Смета.xlsx");
    const auto *name = reinterpret_cast<const wchar_t *>(path.utf16());
    if (setUp != QLatin1String("missing"))
        Files::write(path, "old");
    HANDLE held = INVALID_HANDLE_VALUE;
    if (setUp == QLatin1String("held")) {
        held = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
    }
    if (setUp == QLatin1String("read-only"))
        QVERIFY(SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
    DWORD tries = 0;
    if (error)
        Platform::setSaveStepHook(failing(step, error, kAlwaysFails, &tries));
    const Result<Saved> saved = saveBytes(path, "new");
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    if (setUp == QLatin1String("read-only"))
        SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
    QVERIFY(!saved);
    const QString said = saved.failure().reason;
    if (reason.isEmpty())
        QVERIFY2(said.endsWith(kHeldOpenHint) && !said.contains(QLatin1String("..")), qPrintable(said));
    else
        QCOMPARE(said, reason.arg(QDir::toNativeSeparators(folder)));
    // Waited a while, not for ever.
    if (error)
        QVERIFY2(tries > 5 && tries < 100, qPrintable(QString::number(tries)));
    QCOMPARE(Files::bytes(path),
             setUp == QLatin1String("missing") ? QByteArray("<missing>") : QByteArray("old"));
    QCOMPARE(temporaryFilesIn(folder), QStringList());
}

// One conversion for every path the save passes to the system: a long one
// gets the extended-length prefix in its absolute form; a short one stays
// as given.
void TestWindowsSystem::longPathsAreExtendedLength_data()
{
    const QString name = QString(QStringLiteral("Фасад ")).repeated(45); // 270 characters
    const QString current = QDir::toNativeSeparators(QDir::currentPath());
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short drive path") << "C:/Users/Иван/t.dxf"
                                      << "C:\\Users\\Иван\\t.dxf";
    QTest::newRow("short relative") << "t.dxf"
                                    << "t.dxf";
    QTest::newRow("long drive path") << "C:\\Users\\" + name + "\\t.dxf"
                                     << "\\\\?\\C:\\Users\\" + name + "\\t.dxf";
    QTest::newRow("long, forward slashes") << "C:/Users/" + name + "/t.dxf"
                                           << "\\\\?\\C:\\Users\\" + name + "\\t.dxf";
    QTest::newRow("long, with ..") << "C:/Users/Иван/../" + name + "/./t.dxf"
                                   << "\\\\?\\C:\\Users\\" + name + "\\t.dxf";
    QTest::newRow("long UNC") << "\\\\server\\share\\" + name + "\\t.dxf"
                              << "\\\\?\\UNC\\server\\share\\" + name + "\\t.dxf";
    QTest::newRow("long UNC, forward slashes") << "//server/share/" + name + "/t.dxf"
                                               << "\\\\?\\UNC\\server\\share\\" + name + "\\t.dxf";
    QTest::newRow("long relative") << name + "/t.dxf"
                                   << "\\\\?\\" + current + "\\" + name + "\\t.dxf";
    QTest::newRow("already prefixed, short") << "\\\\?\\C:\\t.dxf"
                                             << "\\\\?\\C:\\t.dxf";
    QTest::newRow("already prefixed, long") << "\\\\?\\C:\\" + name + "\\t.dxf"
                                            << "\\\\?\\C:\\" + name + "\\t.dxf";
    QTest::newRow("already prefixed UNC")
        << "\\\\?\\UNC\\server\\share\\" + name << "\\\\?\\UNC\\server\\share\\" + name;
}

void TestWindowsSystem::longPathsAreExtendedLength()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(Platform::systemPath(given), expected);
}

// A file 300 characters down is saved, replaced and leaves nothing behind
// (Wine has no limit to break; on Windows the prefix is what lets it through).
void TestWindowsSystem::aLongPathIsSaved()
{
    QString folder = m_fixture.path(QString());
    for (int i = 0; i < 6; ++i)
        folder += QStringLiteral("/Папка с длинным названием %1 для проверки").arg(i);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Спецификация элементов.dxf");
    QVERIFY(QDir::toNativeSeparators(path).size() > MAX_PATH);
    for (const QByteArray &bytes : {QByteArray("first"), QByteArray("second")}) {
        const Result<Saved> saved = saveBytes(path, bytes);
        QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
        QCOMPARE(Files::bytes(path), bytes);
    }
    QCOMPARE(temporaryFilesIn(folder), QStringList());
}

void TestWindowsSystem::programsDeclareLongPathsAndTheirSystems_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("oblinor") << QStringLiteral(OBLINOR_PROGRAM_PATH);
    QTest::newRow("oblinor-cli") << QStringLiteral(OBLINOR_CLI_PATH);
}

// The manifest in the built program, as the loader reads it.
void TestWindowsSystem::programsDeclareLongPathsAndTheirSystems()
{
    QFETCH(QString, program);
    const QByteArray manifest = manifestOf(program);
    QVERIFY2(!manifest.isEmpty(), qPrintable(program));
    QXmlStreamReader xml(manifest);
    bool longPathAware = false;
    QStringList systems;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("longPathAware")
            && xml.namespaceUri()
                   == QLatin1String("http://schemas.microsoft.com/SMI/2016/WindowsSettings"))
            longPathAware = xml.readElementText() == QLatin1String("true");
        else if (xml.name() == QLatin1String("supportedOS"))
            systems << xml.attributes().value(QLatin1String("Id")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(longPathAware);
    QVERIFY2(systems.contains(QLatin1String("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")), // 10 and 11
             qPrintable(systems.join(u' ')));
    QVERIFY2(systems.contains(QLatin1String("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}")), // 7
             qPrintable(systems.join(u' ')));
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
