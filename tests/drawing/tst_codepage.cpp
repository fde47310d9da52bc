#include "drawing/codepage.h"
#include "drawing/dxfwriter.h"

#include <QSet>
#include <QStringEncoder>
#include <QtTest>

namespace {

// What the drawing must hold for `unit`, asked of Qt's encoder on its own.
char expectedByte(QStringEncoder &encoder, char16_t unit)
{
    if (unit < 0x20 || unit == 0x7F)
        return ' '; // a control character would break the caption's line
    if (QChar::isSurrogate(unit))
        return '?';
    const QChar character(unit);
    const QByteArray encoded = encoder.encode(QStringView(&character, 1));
    if (encoded.isEmpty())
        return 0; // the encoder drops it
    return encoded[0] == '\x1A' ? '?' : encoded[0];
}

} // namespace

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void everyUnitIsTheEncodersByte();
    void wholeTextIsTheEncodersBytes();
};

void TestCodePage::everyUnitIsTheEncodersByte()
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    QVERIFY(encoder.isValid());
    int wrong = 0, dropped = 0;
    QSet<char> upperHalf;
    QString first;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const char expected = expectedByte(encoder, char16_t(u));
        const char byte = windows1251Byte(char16_t(u));
        if (byte != expected && wrong++ == 0)
            first = QStringLiteral("U+%1: %2, encoder %3")
                        .arg(u, 4, 16, QLatin1Char('0'))
                        .arg(int(uchar(byte)))
                        .arg(int(uchar(expected)));
        dropped += expected == 0;
        if (uchar(expected) >= 0x80)
            upperHalf.insert(expected);
    }
    QVERIFY2(wrong == 0,
             qPrintable(QString::number(wrong) + QStringLiteral(" differ, first ") + first));
    // The encoder really drops some (zero-width space, direction marks, ...)
    // and maps the code page's upper half.
    QVERIFY(dropped > 0);
    QCOMPARE(windows1251Byte(u'\u200B'), '\0');
    QVERIFY(upperHalf.size() >= 127); // 0x80 to 0xFF, but perhaps the unassigned 0x98
    QCOMPARE(windows1251Byte(u'Ж'), '\xC6');
    QCOMPARE(windows1251Byte(u'№'), '\xB9');
    QCOMPARE(windows1251Byte(u'€'), '\x88');
    QCOMPARE(windows1251Byte(u'✓'), '?');
}

void TestCodePage::wholeTextIsTheEncodersBytes()
{
    // Every character of the Basic Multilingual Plane but the controls, the
    // surrogates and the two signs the writer escapes, in one caption.
    QString all;
    for (char32_t u = 0x20; u <= 0xFFFF; ++u) {
        if (u != 0x7F && !QChar::isSurrogate(u) && u != '%' && u != '^')
            all.append(QChar(char16_t(u)));
    }
    QStringEncoder encoder("windows-1251");
    QByteArray expected = encoder.encode(all);
    expected.replace('\x1A', '?');
    QCOMPARE(dxfCaption(all), expected);
}

QTEST_MAIN(TestCodePage)
#include "tst_codepage.moc"
