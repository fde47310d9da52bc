// SPDX-License-Identifier: GPL-3.0-or-later
// The replace-on-commit save under the faults a disk can show: syncs that
// fail (through the sync shim linked in), a folder put in the target's
// place, a device that takes nothing, links, and the bits of the old file.
#include "common/files.h"
#include "io/savefile.h"
#include "io/syncshim.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A whole save in one call. Tests that must look or interfere between the write and the commit use
// ReplacingSave themselves.
Result<Saved> saveText(const QString &path, const QByteArray &bytes)
{
    return saveReplacing(path, [&bytes](QIODevice &file) {
        return writeAll(file, bytes.constData(), bytes.size());
    });
}

// Takes nothing, ever, without an error: a loop that retries would never end.
class Unwilling : public QIODevice
{
public:
    // Opened here, because QIODevice turns a write to a closed device away with -1 before it gets
    // to writeData(), and the test would pass without trying anything.
    Unwilling() { open(QIODevice::WriteOnly); }
    int calls = 0;

protected:
    // Pure virtual in QIODevice, so it has to exist, though a write-only device is not read.
    qint64 readData(char *, qint64) override { return -1; }
    // Zero means that nothing was taken and nothing went wrong, the one answer that tempts a
    // caller to try again. The thousandth call turns into an error.
    qint64 writeData(const char *, qint64) override
    {
        // Gives up after a while, so that a retrying writeAll fails the test
        // instead of hanging it.
        return ++calls < 1000 ? 0 : -1;
    }
};

#ifndef Q_OS_WIN
// Masks off the file type and leaves the permission bits with setuid, setgid and sticky. A failed
// stat gives 0, which no test expects, so it shows as a mismatch.
mode_t modeOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}
#endif

} // namespace

// Each test sets a fault through environment variables that the shim reads, saves into a fresh
// folder, and then judges by four things: the result, the bytes of the target, the names left in
// the folder and the shim's log of syncs. The variables belong to the process, so init() and
// cleanup() frame every row to keep one fault from reaching the next.
class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. Without the shim the faults would not happen and the log
    // would stay empty.
    void initTestCase() { REQUIRE_SYNC_SHIM(); }
    void init();
    void cleanup();

    void failedDataSyncKeepsTheOldFile();
    void failedFolderSyncAfterTheReplaceIsAWarning();
    void aFileSystemThatCannotSyncIsNoFailure();
    void syncedFolderIsTheReplacedFilesOwn_data();
    void syncedFolderIsTheReplacedFilesOwn();
    void replaceOntoAFolderPutInPlaceFails_data();
    void replaceOntoAFolderPutInPlaceFails();
    void failedRenameGivesTheSystemsReason_data();
    void failedRenameGivesTheSystemsReason();
    void deviceThatTakesNothingFailsTheWrite();
    void replacedFileKeepsItsPermissionBits_data();
    void replacedFileKeepsItsPermissionBits();
    void replacedFileKeepsItsOwnerForRoot();
    void replacedFileFollowsLinks_data();
    void replacedFileFollowsLinks();
    void aNamedTemporaryFileHasOurName();
    void staleTemporaryFilesOfDeadRunsGoAndNothingElse();

private:
    // Good only between init() and cleanup(), which fill and empty m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The names in the folder, hidden ones too: a temporary file left behind shows.
    QStringList namesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot);
    }
    // One entry for each sync, "data" or "folder" followed by a path. A log that does not exist
    // means that nothing was synced, and gives an empty list.
    QStringList syncLog() const
    {
        const QString text = QString::fromLocal8Bit(Files::bytes(m_log));
        return text == u"<missing>" ? QStringList() : text.split(u'\n', Qt::SkipEmptyParts);
    }

    // Optional, so that every row gets a folder of its own and stale names cannot pass from one to
    // another.
    std::optional<QTemporaryDir> m_dir;
    QTemporaryDir m_logDir; // apart, so that the log is not among the saved files
    QString m_log;
};

void TestSaveFile::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    QVERIFY(m_logDir.isValid());
    m_log = m_logDir.filePath(QStringLiteral("syncs.log"));
    // The log's folder lives through the whole run, so the last row's entries must go first.
    QFile::remove(m_log);
    qputenv("OBLINOR_SYNC_LOG", QFile::encodeName(m_log));
}

void TestSaveFile::cleanup()
{
    // Runs after a failed or skipped test too. QVERIFY leaves the function at once, so a test
    // cannot be relied on to unset its own variables.
    qunsetenv("OBLINOR_SYNC_FAIL");
    qunsetenv("OBLINOR_SYNC_LOG");
    qunsetenv("OBLINOR_SYNC_MKDIR");
    qunsetenv("OBLINOR_NO_TMPFILE");
    qunsetenv("OBLINOR_RENAME_FAIL");
    m_dir.reset();
}

void TestSaveFile::failedDataSyncKeepsTheOldFile()
{
    Files::write(path("kept.txt"), "old\r\n");
    // The data sync comes before the replace, so when it fails the old file has not been touched
    // yet.
    qputenv("OBLINOR_SYNC_FAIL", "data");
    const Result<Saved> saved = saveText(path("kept.txt"), "new\r\n");
    QVERIFY(!saved);
    QCOMPARE(saved.failure().path, path("kept.txt"));
    QCOMPARE(saved.failure().reason, QStringLiteral("ошибка ввода-вывода"));
    QCOMPARE(Files::bytes(path("kept.txt")), QByteArray("old\r\n"));
    // The temporary file has to be gone as well, hidden or not.
    QCOMPARE(namesIn(m_dir->path()), QStringList{"kept.txt"});
}

void TestSaveFile::failedFolderSyncAfterTheReplaceIsAWarning()
{
    Files::write(path("new.txt"), "old\r\n");
    // The folder is synced after the rename, when the new bytes already stand under the name.
    // Calling that a failure would tell the user the old file is still there, so the result is a
    // success that carries the reason in unsynced.
    qputenv("OBLINOR_SYNC_FAIL", "folder");
    const Result<Saved> saved = saveText(path("new.txt"), "new\r\n");
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    QCOMPARE(saved.value().unsynced, std::optional<QString>(QStringLiteral("ошибка ввода-вывода")));
    QCOMPARE(Files::bytes(path("new.txt")), QByteArray("new\r\n"));
    QCOMPARE(unsyncedWarning(QStringLiteral("/дом/new.txt"), *saved.value().unsynced),
             QStringLiteral("Файл «/дом/new.txt» сохранён, но не записан на диск: ошибка ввода-вывода"));

    // The same file again without the fault: the warning belongs to one save and does not stick.
    qunsetenv("OBLINOR_SYNC_FAIL");
    const Result<Saved> clean = saveText(path("new.txt"), "newer\r\n");
    QVERIFY(clean);
    QCOMPARE(clean.value().unsynced, std::nullopt);
}

// fdatasync and fsync answer EINVAL where the file system has no sync (some
// FUSE and network ones): the save is as good as it gets there.
void TestSaveFile::aFileSystemThatCannotSyncIsNoFailure()
{
#ifdef Q_OS_WIN
    QSKIP("the shim answers EINVAL for the POSIX syncs only");
#else
    Files::write(path("kept.txt"), "old\r\n");
    qputenv("OBLINOR_SYNC_FAIL", "unsyncable");
    const Result<Saved> saved = saveText(path("kept.txt"), "new\r\n");
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.failure().reason));
    QCOMPARE(saved.value().unsynced, std::nullopt);
    QCOMPARE(Files::bytes(path("kept.txt")), QByteArray("new\r\n"));
    QCOMPARE(namesIn(m_dir->path()), QStringList{"kept.txt"});
    // One data and one folder sync. Both must have been tried, so the success does not come from
    // skipping them.
    QCOMPARE(syncLog().filter(QRegularExpression(QStringLiteral("^(data|folder) "))).size(), 2);
#endif
}

void TestSaveFile::syncedFolderIsTheReplacedFilesOwn_data()
{
    QTest::addColumn<QString>("saved");  // the path given to the save
    QTest::addColumn<QString>("folder"); // where the file replaced lives
    QTest::addColumn<QString>("link");   // made before, pointing at `to`
    QTest::addColumn<QString>("to");
    QTest::newRow("plain path") << "a/report.dxf"
                                << "a" << QString() << QString();
    QTest::newRow("link into another folder") << "a/report.dxf"
                                              << "b"
                                              << "a/report.dxf"
                                              << "../b/real.dxf";
    // a/report.dxf leads to b/step.dxf, which init of the test links on to c/end.dxf. Stopping
    // after one step would sync b, where nothing was replaced.
    QTest::newRow("link to a link") << "a/report.dxf"
                                    << "c"
                                    << "a/report.dxf"
                                    << "../b/step.dxf";
    // The target does not exist yet, but the link already says where the new file goes, and that
    // folder is the one to sync.
    QTest::newRow("dangling link") << "a/report.dxf"
                                   << "b"
                                   << "a/report.dxf"
                                   << "../b/none.dxf";
    // Here the folder is the link: d stands for b, so the path names d while the file lands in b.
    QTest::newRow("linked folder") << "d/report.dxf"
                                   << "b"
                                   << "d"
                                   << "b";
}

void TestSaveFile::syncedFolderIsTheReplacedFilesOwn()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX links, permission bits and owners");
#else
    QFETCH(QString, saved);
    QFETCH(QString, folder);
    QFETCH(QString, link);
    QFETCH(QString, to);
    for (const char *name : {"a", "b", "c"})
        QVERIFY(QDir(m_dir->path()).mkdir(QLatin1String(name)));
    Files::write(path("b/real.dxf"), "old");
    Files::write(path("c/end.dxf"), "old");
    QVERIFY(QFile::link(QStringLiteral("../c/end.dxf"), path("b/step.dxf")));
    // symlink() stores the text as it is given. A relative target counts from the link's own
    // folder, so ../b/real.dxf inside a is b/real.dxf, and the target need not exist.
    if (!link.isEmpty())
        QVERIFY(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(path(link)).constData())
                == 0);
    // Drops whatever was logged so far, leaving the entries of the one save below.
    QFile::remove(m_log);

    QVERIFY(saveText(path(saved), "new"));
    // The temporary folder may itself lie behind a link, while the log is expected to hold
    // resolved paths.
    const QString real = QDir(m_dir->path()).canonicalPath() + QLatin1Char('/') + folder;
    const QStringList folders = syncLog().filter(QRegularExpression(QStringLiteral("^folder ")));
    // Exactly one folder sync, in the real folder. A second one, or one for the folder of the
    // link, fails the comparison.
    QCOMPARE(folders, QStringList{QStringLiteral("folder ") + real});
    // The synced data must lie under the same real folder: the temporary file has to be made
    // beside the file it replaces, as a rename does not cross file systems.
    QVERIFY(syncLog()
                .filter(QRegularExpression(QStringLiteral("^data ") + QRegularExpression::escape(real)))
                .size()
            >= 1);
#endif
}

void TestSaveFile::replaceOntoAFolderPutInPlaceFails_data()
{
    QTest::addColumn<bool>("named"); // a file system without unnamed files
    QTest::newRow("unnamed temporary file") << false;
    QTest::newRow("named temporary file") << true;
}

void TestSaveFile::replaceOntoAFolderPutInPlaceFails()
{
    QFETCH(bool, named);
    // The shim then denies unnamed files, so the save must fall back to a temporary file with a
    // name, which has its own way of cleaning up.
    if (named)
        qputenv("OBLINOR_NO_TMPFILE", "1");
    // Write and commit are called apart, so that the folder can take the target's name between
    // them.
    ReplacingSave save(path("gone.pdf"));
    QVERIFY(save.write([](QIODevice &file) { return writeAll(file, "%PDF", 4); }));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("gone.pdf")));
    const Result<Saved> committed = save.commit();
    QVERIFY(!committed);
    QCOMPARE(committed.failure().path, path("gone.pdf"));
    // Seen before the replace, on both systems: the system's own refusal
    // would differ (EISDIR, or Windows' access denied).
    QCOMPARE(committed.failure().reason, QStringLiteral("это папка"));
    QVERIFY(QFileInfo(path("gone.pdf")).isDir());
    // Only the folder remains, so the temporary file went with the failed commit.
    QCOMPARE(namesIn(m_dir->path()), QStringList{"gone.pdf"});
    // Nothing was replaced, so there is no change in the folder to sync.
    QVERIFY(syncLog().filter(QRegularExpression(QStringLiteral("^folder "))).isEmpty());
}

void TestSaveFile::failedRenameGivesTheSystemsReason_data()
{
    // The same two ways of making the temporary file, with the same column and rows.
    replaceOntoAFolderPutInPlaceFails_data();
}

// The rename's own reason, not a library's «Unknown error»; nothing of the
// new file is left.
void TestSaveFile::failedRenameGivesTheSystemsReason()
{
#ifdef Q_OS_WIN
    QSKIP("the shim wraps the C library's rename, which Windows' replace does not call");
#else
    QFETCH(bool, named);
    if (named)
        qputenv("OBLINOR_NO_TMPFILE", "1");
    Files::write(path("kept.txt"), "old\r\n");
    // The shim makes the rename fail as busy. By then the new bytes are written, so this is the
    // last moment at which the old file can still be kept.
    qputenv("OBLINOR_RENAME_FAIL", "1");
    const Result<Saved> saved = saveText(path("kept.txt"), "new\r\n");
    QVERIFY(!saved);
    QCOMPARE(saved.failure().path, path("kept.txt"));
    QCOMPARE(saved.failure().reason, QStringLiteral("устройство или ресурс заняты"));
    QCOMPARE(Files::bytes(path("kept.txt")), QByteArray("old\r\n"));
    QCOMPARE(namesIn(m_dir->path()), QStringList{"kept.txt"});
#endif
}

void TestSaveFile::deviceThatTakesNothingFailsTheWrite()
{
    Unwilling device;
    // The write must fail although the device reports no error. A retrying loop would also end in
    // false, at the thousandth call, so the count below tells the two apart.
    QVERIFY(!writeAll(device, "abc", 3));
    QVERIFY2(device.calls < 1000, "a write that took nothing was tried again and again");
}

void TestSaveFile::replacedFileKeepsItsPermissionBits_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0640") << 0640;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0604") << 0604;
    QTest::newRow("0664") << 0664;
    QTest::newRow("0755") << 0755;
    // The mode without the owner's write bit; the test runs this row for root alone.
    QTest::newRow("0440, not writable by its owner") << 0440;
}

void TestSaveFile::replacedFileKeepsItsPermissionBits()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX links, permission bits and owners");
#else
    QFETCH(int, mode);
    if (!(mode & 0200) && ::geteuid() != 0)
        QSKIP("only root may replace a file its owner may not write");
    Files::write(path("kept.txt"), "old");
    // Set by chmod after the write, because the mode of a newly created file is cut by the umask.
    QCOMPARE(::chmod(QFile::encodeName(path("kept.txt")).constData(), mode_t(mode)), 0);
    QVERIFY(saveText(path("kept.txt"), "new"));
    QCOMPARE(Files::bytes(path("kept.txt")), QByteArray("new"));
    // The rename puts a new file under the old name, so the bits survive only if the save copies
    // them over.
    QCOMPARE(int(modeOf(path("kept.txt"))), mode);

    // A new file gets the usual bits, not some earlier file's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QVERIFY(saveText(path("fresh.txt"), "new"));
    // With a umask of 022 this is 0644. Temporary files are commonly made 0600, and a save that
    // left it so would hide new files from other users.
    QCOMPARE(int(modeOf(path("fresh.txt"))), int(0666 & ~mask));
#endif
}

void TestSaveFile::replacedFileKeepsItsOwnerForRoot()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX links, permission bits and owners");
#else
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    Files::write(path("theirs.txt"), "old");
    // chown takes bare numbers, so neither the user nor the group has to exist on the machine.
    QCOMPARE(::chown(QFile::encodeName(path("theirs.txt")).constData(), 4321, 8765), 0);
    QVERIFY(saveText(path("theirs.txt"), "new"));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(path("theirs.txt")).constData(), &status), 0);
    // As with the permission bits, the replacing file is a new one and would belong to root if the
    // save did not hand it over.
    QCOMPARE(int(status.st_uid), 4321);
    QCOMPARE(int(status.st_gid), 8765);
    QCOMPARE(Files::bytes(path("theirs.txt")), QByteArray("new"));
#endif
}

// Existing links are followed to the file itself. Where the file or its folder is missing there is
// nothing to follow, and the given path is expected back under the canonical root.
void TestSaveFile::replacedFileFollowsLinks_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("replaced"); // under the canonical temporary folder
    QTest::newRow("plain") << "a/x.dxf"
                           << "a/x.dxf";
    QTest::newRow("missing file") << "a/none.dxf"
                                  << "a/none.dxf";
    QTest::newRow("link") << "a/link.dxf"
                          << "b/x.dxf";
    QTest::newRow("dot dot") << "a/../b/x.dxf"
                             << "b/x.dxf";
    QTest::newRow("linked folder") << "l/x.dxf"
                                   << "b/x.dxf";
    QTest::newRow("missing folder") << "m/x.dxf"
                                    << "m/x.dxf";
}

void TestSaveFile::replacedFileFollowsLinks()
{
    QFETCH(QString, given);
    QFETCH(QString, replaced);
#ifdef Q_OS_WIN
    // Leaves out the rows that need a link. The row with the two dots changes its path too, but
    // needs none and still runs.
    if (given != replaced && !given.contains(QLatin1String("..")))
        QSKIP("QFile::link makes a shortcut on Windows, which a save does not follow");
#endif
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("a")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("b")));
    Files::write(path("a/x.dxf"), "a");
    Files::write(path("b/x.dxf"), "b");
    QVERIFY(QFile::link(QStringLiteral("../b/x.dxf"), path("a/link.dxf")));
    QVERIFY(QFile::link(QStringLiteral("b"), path("l")));
    const QString root = QDir(m_dir->path()).canonicalPath();
    // The path goes in under the folder's own name and must come back under its canonical one,
    // even in the plain row.
    QCOMPARE(replacedFile(path(given)), root + QLatin1Char('/') + replaced);
}

void TestSaveFile::aNamedTemporaryFileHasOurName()
{
#ifdef Q_OS_WIN
    QSKIP("the sync shim that takes unnamed files away is not there");
#else
    // As on FAT or a network share, which have no unnamed files.
    qputenv("OBLINOR_NO_TMPFILE", "1");
    ReplacingSave save(path("book.xlsx"));
    // The name exists only between the write and the commit, so the two are called apart and the
    // folder is read in between.
    const Result<> written = save.write([](QIODevice &file) { return writeAll(file, "PK", 2); });
    qunsetenv("OBLINOR_NO_TMPFILE");
    qunsetenv("OBLINOR_RENAME_FAIL");
    QVERIFY(written);
    const QStringList names = namesIn(m_dir->path());
    // One name only: the target must not appear before the commit.
    QCOMPARE(names.size(), 1);
    // The process number in the name is what lets a later save tell a dead run's leftovers from a
    // live run's file.
    const QRegularExpression ours(
        QStringLiteral("^\\.~oblinor-%1-[A-Za-z0-9]{6}\\.tmp$").arg(QCoreApplication::applicationPid()));
    QVERIFY2(ours.match(names.front()).hasMatch(), qPrintable(names.front()));
    QVERIFY(save.commit());
    QCOMPARE(namesIn(m_dir->path()), QStringList{"book.xlsx"});
    QCOMPARE(Files::bytes(path("book.xlsx")), QByteArray("PK"));
#endif
}

void TestSaveFile::staleTemporaryFilesOfDeadRunsGoAndNothingElse()
{
#ifdef Q_OS_WIN
    QSKIP("no process that has surely ended to take a number from");
#else
    // A process that has ended: its number is no live one's (a reuse within
    // the test is as unlikely as it is harmless to it).
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    QVERIFY(ended.waitForStarted());
    // Taken while the process is still known to QProcess, whose processId() is 0 once it has
    // finished.
    const qint64 dead = ended.processId();
    QVERIFY(ended.waitForFinished());
    // Signal 0 sends nothing and only asks whether the process exists. Waiting for it above has
    // also reaped it; a zombie would still answer.
    QVERIFY(::kill(pid_t(dead), 0) != 0);
    const QString stale = QStringLiteral(".~oblinor-%1-Ab3dE9.tmp").arg(dead);
    // Each name misses the pattern in one respect: a living process, no prefix at all, an added
    // ending, three letters in place of six, no leading dot, or a number that is not one. The
    // parent serves as the living process.
    const QStringList kept{
        QStringLiteral(".~oblinor-%1-Ab3dE9.tmp").arg(::getppid()), // a live run's
        QStringLiteral("book.xlsx.Ab3dE9"),                         // QSaveFile's, or the user's
        stale + QStringLiteral(".bak"),
        QStringLiteral(".~oblinor-%1-Ab3.tmp").arg(dead),
        QStringLiteral("~oblinor-%1-Ab3dE9.tmp").arg(dead),
        QStringLiteral(".~oblinor-x%1-Ab3dE9.tmp").arg(dead),
    };
    for (const QString &name : kept + QStringList{stale})
        Files::write(path(name), "someone's");
    // A folder of that name is no file of ours; nor is a stale file elsewhere.
    const QString folderNamedSo = QStringLiteral(".~oblinor-%1-Zz9zZ9.tmp").arg(dead);
    QVERIFY(QDir(m_dir->path()).mkdir(folderNamedSo));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("other")));
    // The full stale name in a subfolder: the sweep has to stay in the folder of the save.
    const QString elsewhere = path(QStringLiteral("other/") + stale);
    Files::write(elsewhere, "stale, but not where the save goes");

    // An ordinary save into the folder is all it takes; the sweep is not called by itself.
    QVERIFY(saveText(path("book.xlsx"), "PK"));
    QStringList expected = kept
                           + QStringList{folderNamedSo, QStringLiteral("book.xlsx"),
                                         QStringLiteral("other")};
    // Both lists are sorted the same way, because QDir orders names by its own rules.
    expected.sort();
    QStringList names = namesIn(m_dir->path());
    names.sort();
    QCOMPARE(names, expected);
    QVERIFY(QFileInfo::exists(elsewhere));
#endif
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
