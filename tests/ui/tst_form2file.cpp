// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/guifixture.h"
#include "common/numberformats.h"
#include "common/windows.h"
#include "common/windows1251.h"
#include "io/inputfile.h"


#include <QSignalSpy>

#include <cerrno>
#include <cstring>

// Saving and opening the input texts through the input window's buttons and keys.
class TestForm2File : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. The window must exist before the spy, which needs a sender, and the
    // fixture comes before both. fill(InputData{}) leaves the default texts "56", "0,1", "2", "3",
    // "5,5", "3" in the fields, and several tests count on these exact values.
    void init()
    {
        m_fixture.init();
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); // the main window's, where one is made
        m_input = new Form2(Formats::ru());
        // Attached before fill(), so an applied signal sent by the filling itself would be counted
        // too and would fail the tests that expect the spy to be empty.
        m_applied.emplace(m_input.data(), &Form2::applied);
        m_input->fill(InputData{});
        m_input->bringToFront();
    }
    // Undoes init() from the end: the spy goes before the window it listens to, and the default
    // locale is put back so that nothing of ru_RU stays for later code.
    void cleanup()
    {
        m_applied.reset();
        // m_input is a QPointer, so it is null if the window has already been destroyed, and the
        // delete then does nothing.
        delete m_input;
        QLocale::setDefault(QLocale::c());
        m_fixture.cleanup();
    }

    void saveThenOpenRestoresTheTextsExactly();
    void savedFileIsTheTwelveLinesOfTheWindow();
    void cancelWritesAndChangesNothing();
    void noToTheOverwriteQuestionAsksForANameAgain();
    void yesToTheOverwriteQuestionReplacesTheFile();
    void aNameWithoutExtensionGetsTxt();
    void aFieldTheFileCannotHoldIsNamedAndNothingWritten();
    void failedSaveTellsWhyAndKeepsEverything();
    void openingShortOrMissingFilesFillsWhatWasLastRead();
    void ctrlSSavesAndCtrlOOpens();
    void aFieldWithALineBreakIsNamedAndNothingWritten();
    void aFileOpenRefusesChangesNoField_data();
    void aFileOpenRefusesChangesNoField();
    void saveProposesTheFileLastOpenedOrSaved();
    void theNextInputWindowProposesItToo();

private:
    // Texts go in by field index, so the list must hold at least InputData::FieldCount entries; a
    // shorter one would be read past its end.
    void typeAll(const QStringList &texts)
    {
        for (int i = 0; i < InputData::FieldCount; ++i)
            User::typeInto(User::field(*m_input, i), texts[i]);
    }
    // Gives the texts in the same index order as typeAll() takes them, so a test can compare the
    // whole list with what it typed.
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int i = 0; i < InputData::FieldCount; ++i)
            texts << User::field(*m_input, i)->text();
        return texts;
    }

    // The script and the record of each test. A test queues in choices what each file dialog
    // returns, std::nullopt being a cancel, and in answers the reply to each question. What was
    // asked is then read back from dialogs and boxes, in order. The queues must be filled before
    // the click that uses them.
    GuiFixture m_fixture;
    // Turns null by itself when the window is destroyed, which is what lets
    // failedSaveTellsWhyAndKeepsEverything() check that a failed save left the window alive.
    QPointer<Form2> m_input;
    // Optional because a QSignalSpy cannot be made without its sender, and the window is new for
    // each test.
    std::optional<QSignalSpy> m_applied;
};

void TestForm2File::saveThenOpenRestoresTheTextsExactly()
{
    // Mixes a number with a text that is no number, an empty one and one led by a space. They come
    // back equal only if the file carries the raw texts, neither trimmed nor turned into numbers.
    const QStringList typed = {"120,5", "не число", "", "3", " 5,5", "Длина"};
    typeAll(typed);
    const QString path = m_fixture.path(QStringLiteral("house.txt"));
    m_fixture.choices << path;
    User::save(*m_input);
    QCOMPARE(m_fixture.dialogs.size(), 1);
    QCOMPARE(m_fixture.dialogs[0].mode, FileDialog::Mode::Save);

    // Every field gets a text different from the saved one, so an open that did nothing could not
    // pass.
    typeAll({"1", "1", "1", "1", "1", "1"});
    m_fixture.choices << path;
    User::open(*m_input);
    QCOMPARE(m_fixture.dialogs[1].mode, FileDialog::Mode::Open);
    QCOMPARE(fieldTexts(), typed);
    // Opened texts are checked as typed ones are: "не число" in field 1 is marked red while
    // "120,5" in field 0 is not.
    QVERIFY(User::isRed(User::field(*m_input, 1)));
    QVERIFY(!User::isRed(User::field(*m_input, 0)));
    // Opening only fills the fields.
    QVERIFY(m_applied->isEmpty());
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestForm2File::savedFileIsTheTwelveLinesOfTheWindow()
{
    const QString path = m_fixture.path(QStringLiteral("defaults.txt"));
    m_fixture.choices << path;
    User::save(*m_input);
    QByteArray expected;
    const QStringList values = {"56", "0,1", "2", "3", "5,5", "3"};
    for (int i = 0; i < 6; ++i) {
        // Each field gives two lines, its caption and its value, both ended by CRLF, so six fields
        // make twelve lines. The values are plain ASCII, for which Latin-1 and Windows-1251 have
        // the same bytes.
        expected += Windows1251::bytes(User::caption(*m_input, i)->text()) + "\r\n"
                    + values[i].toLatin1() + "\r\n";
    }
    QCOMPARE(Files::bytes(path), expected);
}

void TestForm2File::cancelWritesAndChangesNothing()
{
    User::typeInto(User::field(*m_input, 0), QStringLiteral("77"));
    m_fixture.choices << std::nullopt;
    User::save(*m_input);
    m_fixture.choices << std::nullopt;
    User::open(*m_input);
    QCOMPARE(m_fixture.dialogs.size(), 2);
    QVERIFY(QDir(m_fixture.dir->path()).isEmpty());
    QCOMPARE(User::field(*m_input, 0)->text(), QStringLiteral("77"));
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestForm2File::noToTheOverwriteQuestionAsksForANameAgain()
{
    const QString path = m_fixture.path(QStringLiteral("old.txt"));
    const QByteArray old = "old\r\nfile\r\n";
    Files::write(path, old);
    // One save uses both entries: the existing file is chosen first and refused with No, then the
    // cancel ends the second dialog.
    m_fixture.choices << path << std::nullopt;
    m_fixture.answers << MessageBox::Answer::No;
    User::save(*m_input);

    QCOMPARE(m_fixture.dialogs.size(), 2); // asked again after No, then cancelled
    QCOMPARE(m_fixture.boxes.size(), 1);
    const MessageBox::Request &question = m_fixture.boxes.first();
    QCOMPARE(question.notice.text, QStringLiteral("Файл с таким именем уже существует. Заменить его?"));
    QCOMPARE(question.notice.caption, QStringLiteral("Облинор"));
    QCOMPARE(question.notice.icon, Notice::Icon::Question);
    QCOMPARE(question.buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(question.defaultAnswer, MessageBox::Answer::Yes);
    QCOMPARE(Files::bytes(path), old);
}

void TestForm2File::yesToTheOverwriteQuestionReplacesTheFile()
{
    const QString path = m_fixture.path(QStringLiteral("old.txt"));
    Files::write(path, "old\r\n");
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    User::save(*m_input);
    // The last caption is spelt out in bytes, so this check does not depend on
    // Windows1251::bytes(), as the one in savedFileIsTheTwelveLinesOfTheWindow() does.
    QVERIFY(Files::bytes(path).endsWith("\r\n5,5\r\n\xC4\xEB\xE8\xED\xE0 \xEF\xE0\xED\xE5\xEB\xE5\xE9 "
                                        "\xEC\xE5\xF2\xE0\xEB\xEB\xEE\xF1\xE0\xE9\xE4\xE8\xED\xE3\xE0 "
                                        "\xE2 \xEC\xE5\xF2\xF0\xE0\xF5\r\n3\r\n"));
}

void TestForm2File::aNameWithoutExtensionGetsTxt()
{
    const QString existing = m_fixture.path(QStringLiteral("data.txt"));
    Files::write(existing, "old\r\n");
    // The extension has to be added before the check for an existing file. "data" becomes
    // "data.txt", which exists, so the question appears; checking the bare name would find nothing
    // and replace data.txt unasked.
    m_fixture.choices << m_fixture.path(QStringLiteral("data"));
    m_fixture.answers << MessageBox::Answer::Yes;
    User::save(*m_input);
    QCOMPARE(m_fixture.boxes.size(), 1); // data.txt exists: asked first
    QVERIFY(Files::bytes(existing).endsWith("\r\n3\r\n"));
    QVERIFY(!QFileInfo::exists(m_fixture.path(QStringLiteral("data"))));

    typeAll({"1", "2", "3", "4", "5", "6"});
    m_fixture.choices << m_fixture.path(QStringLiteral("data"));
    User::open(*m_input); // opening "data" reads data.txt
    QCOMPARE(User::field(*m_input, 1)->text(), QStringLiteral("0,1"));
}

void TestForm2File::aFieldTheFileCannotHoldIsNamedAndNothingWritten()
{
    User::typeInto(User::field(*m_input, 4), QStringLiteral("5,5"));
    // Windows-1251 has no superscript two, so this text cannot be written to the file without
    // loss.
    m_input->setFieldText(4, QStringLiteral("5,5 м\u00b2"));
    User::save(*m_input);
    QVERIFY(m_fixture.dialogs.isEmpty()); // told before a name is asked for
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY(m_fixture.boxes[0].notice.text.contains(Catalogue::inputCaption(4)));
    QCOMPARE(m_fixture.boxes[0].notice.caption, QStringLiteral("Облинор"));
    QVERIFY(QDir(m_fixture.dir->path()).isEmpty());
    QCOMPARE(User::field(*m_input, 4)->text(), QStringLiteral("5,5 м\u00b2"));
}

void TestForm2File::failedSaveTellsWhyAndKeepsEverything()
{
    SKIP_UNLESS_FILE_SIZE_LIMIT();
    const QString path = m_fixture.path(QStringLiteral("kept.txt"));
    const QByteArray old = "old\r\n";
    Files::write(path, old);
    User::typeInto(User::field(*m_input, 0), QStringLiteral("99"));
    m_fixture.choices << path;
    m_fixture.answers << MessageBox::Answer::Yes;
    {
        // The inner block ends the limit right after the save, so the checks and the second save
        // below run outside it.
        const FileSizeLimit diskFull(16);
        User::save(*m_input);
    }
    // The first box is the replace question, the second the error.
    QCOMPARE(m_fixture.boxes.size(), 2);
    const Notice &error = m_fixture.boxes[1].notice;
    QCOMPARE(error.icon, Notice::Icon::Stop);
    QCOMPARE(error.caption, QStringLiteral("Облинор"));
    QVERIFY2(error.text.contains(QDir::toNativeSeparators(path)), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QStringLiteral("\nФайл слишком велик")), qPrintable(error.text));
    // The old bytes survive only if the target is not emptied before the new contents are
    // completely written.
    QCOMPARE(Files::bytes(path), old);
    QVERIFY(m_input);
    QCOMPARE(User::field(*m_input, 0)->text(), QStringLiteral("99"));
    QVERIFY(m_applied->isEmpty());

    // A target in a folder that does not exist brings exactly one more box, the error, since there
    // is no file to ask about.
    m_fixture.choices << m_fixture.path(QStringLiteral("no/such/folder/x.txt"));
    User::save(*m_input);
    QCOMPARE(m_fixture.boxes.size(), 3);
    QCOMPARE(m_fixture.boxes[2].notice.icon, Notice::Icon::Stop);
}

void TestForm2File::openingShortOrMissingFilesFillsWhatWasLastRead()
{
    const QString eleven = m_fixture.path(QStringLiteral("eleven.txt"));
    m_fixture.choices << eleven;
    User::save(*m_input);
    QByteArray bytes = Files::bytes(eleven);
    bytes.chop(3); // the last value line "3\r\n"
    Files::write(eleven, bytes);

    typeAll({"1", "1", "1", "1", "1", "1"});
    m_fixture.choices << eleven;
    User::open(*m_input);
    // With the twelfth line gone, the last line read is the sixth caption, and that is what field
    // 5 shows.
    QCOMPARE(fieldTexts(), (QStringList{"56", "0,1", "2", "3", "5,5", Catalogue::inputCaption(5)}));
    QVERIFY(User::isRed(User::field(*m_input, 5)));

    m_fixture.choices << m_fixture.path(QStringLiteral("missing.txt"));
    User::open(*m_input);
    // Nothing could be read from a missing file, so all six fields become empty and red, yet no
    // box appears.
    QCOMPARE(fieldTexts(), QStringList(6, QString()));
    for (int i = 0; i < InputData::FieldCount; ++i)
        QVERIFY(User::isRed(User::field(*m_input, i)));
    QVERIFY(m_applied->isEmpty());
    QVERIFY(m_fixture.boxes.isEmpty());
}

void TestForm2File::ctrlSSavesAndCtrlOOpens()
{
    // Qt runs window shortcuts only in the active window, so the keys sent below would otherwise
    // be lost.
    QVERIFY(QTest::qWaitForWindowActive(m_input));
    const QString path = m_fixture.path(QStringLiteral("keys.txt"));
    User::typeInto(User::field(*m_input, 3), QStringLiteral("4,5"));
    m_fixture.choices << path;
    // The key goes to the line edit itself, so the shortcut must work while a field is being
    // edited.
    QTest::keyClick(User::field(*m_input, 3), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_fixture.dialogs.size(), 1);
    QCOMPARE(m_fixture.dialogs[0].mode, FileDialog::Mode::Save);
    QVERIFY(Files::bytes(path).contains("\r\n4,5\r\n"));
    QCOMPARE(User::field(*m_input, 3)->text(), QStringLiteral("4,5")); // the field kept its text

    User::typeInto(User::field(*m_input, 3), QStringLiteral("1"));
    m_fixture.choices << path;
    QTest::keyClick(User::field(*m_input, 0), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_fixture.dialogs.size(), 2);
    QCOMPARE(m_fixture.dialogs[1].mode, FileDialog::Mode::Open);
    QCOMPARE(User::field(*m_input, 3)->text(), QStringLiteral("4,5"));
    QVERIFY(m_input->isVisible());
    QVERIFY(m_applied->isEmpty());
    QVERIFY(m_fixture.boxes.isEmpty());
}


void TestForm2File::aFieldWithALineBreakIsNamedAndNothingWritten()
{
    // A pasted "56⏎0,2" stays in the line edit; saved, it would make a
    // thirteenth line.
    User::field(*m_input, 3)->setText(QStringLiteral("56\n0,2"));
    const QString path = m_fixture.path(QStringLiteral("broken.txt"));
    // Queued although the save should stop before asking: were a dialog to open, it would have a
    // real path to write to, and the last check would catch the file.
    m_fixture.choices << path;
    User::save(*m_input);
    QCOMPARE(m_fixture.boxes.size(), 1);
    QVERIFY2(m_fixture.boxes[0].notice.text.contains(Catalogue::inputCaption(3)),
             qPrintable(m_fixture.boxes[0].notice.text));
    QVERIFY(!QFile::exists(path));
}

void TestForm2File::aFileOpenRefusesChangesNoField_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray saved;
    for (int i = 0; i < InputData::FieldCount; ++i)
        saved += Windows1251::bytes(Catalogue::inputCaption(i)) + "\r\n7\r\n";
    // Chopping 3 bytes removes the final "7\r\n". The new value is "3," and MaxLineLength zeros,
    // thus two characters over the limit, in an otherwise well-formed file.
    QTest::newRow("a value line over the limit")
        << saved.chopped(3) + "3," + QByteArray(InputFile::MaxLineLength, '0') + "\r\n";
    // The six pairs are complete and the added lines are empty, so it is the total size that goes
    // over, by the length of saved.
    QTest::newRow("a file over the size limit") << saved + QByteArray(InputFile::MaxFileSize, '\n');
}

void TestForm2File::aFileOpenRefusesChangesNoField()
{
    QFETCH(QByteArray, bytes);
    typeAll({"1", "2", "3", "4", "5", "не число"});
    const QStringList before = fieldTexts();
    const QString path = m_fixture.path(QStringLiteral("damaged.txt"));
    Files::write(path, bytes);
    m_fixture.choices << path;
    User::open(*m_input);
    // Unlike a short or missing file, a refused one must not fill even the fields that could be
    // read before the fault.
    QCOMPARE(fieldTexts(), before);
    QCOMPARE(m_fixture.boxes.size(), 1);
    const Notice &notice = m_fixture.boxes[0].notice;
    QCOMPARE(notice.icon, Notice::Icon::Stop);
    QCOMPARE(notice.caption, QStringLiteral("Облинор"));
    QVERIFY2(notice.text.contains(QDir::toNativeSeparators(path)), qPrintable(notice.text));
}

void TestForm2File::saveProposesTheFileLastOpenedOrSaved()
{
    // Nothing yet: the dialog's own folder and no name, as the twelve-line file's "*.txt".
    m_fixture.choices << std::nullopt;
    User::save(*m_input);
    QCOMPARE(m_fixture.dialogs.last().proposedPath, QString());
    QCOMPARE(m_fixture.dialogs.last().nameFilter, QStringLiteral("Исходные данные (*.txt)"));

    const QString saved = m_fixture.path(QStringLiteral("дом.txt"));
    // Two entries for two saves: the first writes under the bare name, the second is cancelled and
    // only shows what is proposed.
    m_fixture.choices << m_fixture.path(QStringLiteral("дом")) << std::nullopt;
    User::save(*m_input);
    User::save(*m_input);
    QCOMPARE(m_fixture.dialogs.last().proposedPath, saved); // with the ".txt" it was given

    const QString other = m_fixture.path(QStringLiteral("гараж.txt"));
    // Single letters take the place of the captions, and the file still counts as the last one
    // opened.
    Files::write(other, Windows1251::bytes(QStringLiteral("a\r\n1\r\nb\r\n2\r\nc\r\n3\r\n"
                                                          "d\r\n4\r\ne\r\n5\r\nf\r\n6\r\n")));
    m_fixture.choices << other;
    User::open(*m_input);
    QCOMPARE(m_fixture.dialogs.last().mode, FileDialog::Mode::Open);
    // "No" to replacing brings the first proposal back, not the refused name.
    m_fixture.choices << saved << std::nullopt;
    m_fixture.answers << MessageBox::Answer::No;
    User::save(*m_input);
    // The refused save opened two dialogs, so the last two records are its first and its repeated
    // proposal.
    const qsizetype count = m_fixture.dialogs.size();
    QCOMPARE(m_fixture.dialogs[count - 2].proposedPath, other);
    QCOMPARE(m_fixture.dialogs[count - 1].proposedPath, other);

    // A save that fails leaves the last file as it was.
    const QString nowhere = m_fixture.path(QStringLiteral("нет/такой.txt"));
    m_fixture.choices << nowhere << std::nullopt;
    User::save(*m_input);
    User::save(*m_input);
    QCOMPARE(m_fixture.dialogs.last().proposedPath, other);
}

void TestForm2File::theNextInputWindowProposesItToo()
{
    Form1 window;
    Form2 *first = User::openInputWindow(window);
    const QString saved = m_fixture.path(QStringLiteral("дом.txt"));
    m_fixture.choices << saved;
    User::save(*first);
    QVERIFY(QFile::exists(saved));
    // The last path must outlive the input window that saved it, so it cannot be kept in that
    // window alone.
    first->close();

    m_fixture.choices << std::nullopt;
    User::save(*User::openInputWindow(window)); // built anew
    QCOMPARE(m_fixture.dialogs.last().proposedPath, saved);
}

OBLINOR_GUI_TEST_MAIN(TestForm2File)
#include "tst_form2file.moc"
