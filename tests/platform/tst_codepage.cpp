// Names and dates in Windows-1252: one byte per character, '?' for what the code page lacks.
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "platform/codepage.h"

using arvuri::platform::fromWindows1252;
using arvuri::platform::toWindows1252;

class TestCodepage : public QObject {
    Q_OBJECT

private slots:
    void encodes_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ascii") << QByteArray("Zazu") << QByteArray("Zazu");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("finnish letters") << QByteArray("Äijä Öö") << QByteArray("\xC4ij\xE4 \xD6\xF6");
        QTest::newRow("euro and quotes") << QByteArray("€ “x”") << QByteArray("\x80 \x93x\x94");
        QTest::newRow("missing character") << QByteArray("a中b") << QByteArray("a?b");
        QTest::newRow("outside the basic plane") << QByteArray("😀!") << QByteArray("?!");
        QTest::newRow("malformed utf-8") << QByteArray(
                                                "a\xFF"
                                                "b")
                                         << QByteArray("a?b");
        QTest::newRow("a real SUB stays") << QByteArray("a\x1A") << QByteArray("a\x1A");
    }
    void encodes() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, expected);
        const auto bytes = toWindows1252(utf8.toStdString());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), expected);
    }

    void decodes() {
        const std::vector<std::uint8_t> bytes{'Z', 0xE4, 0xF6, 0x80, 0x9F};
        QCOMPARE(QString::fromStdString(fromWindows1252(bytes)), QStringLiteral("Zäö€Ÿ"));
        QVERIFY(fromWindows1252({}).empty());
    }

    // The table agrees with the ICU converter Qt carries, for every character and every byte;
    // where ICU writes its substitute 0x1A for a missing character, the table writes '?'.
    void agreesWithQtsConverter() {
        QStringEncoder encoder("windows-1252");
        QStringDecoder decoder("windows-1252");
        if (!encoder.isValid() || !decoder.isValid()) QSKIP("this Qt has no windows-1252 converter");
        // Every character of the basic plane; beyond it, where every character takes the same
        // path, one in 4096.
        for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 0x1000) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            // Not QString::fromUcs4, which drops a byte-order mark.
            const QString character = QStringView(QChar::fromUcs4(c)).toString();
            QByteArray expected = encoder(character);
            if (expected.size() != 1 || (expected == "\x1A" && c != 0x1A)) expected = "?";
            // After a letter, so that a byte-order mark is a character and not a mark.
            const auto bytes = toWindows1252("a" + character.toStdString());
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), "a" + expected);
        }
        for (int b = 0; b < 256; ++b) {
            const std::vector<std::uint8_t> byte{std::uint8_t(b)};
            const char raw = char(b);
            QCOMPARE(QString::fromStdString(fromWindows1252(byte)), decoder(QByteArrayView(&raw, 1)));
        }
    }

    // Whatever a file holds reads back to the same bytes when written again.
    void everyByteRoundTrips() {
        std::vector<std::uint8_t> all;
        for (int b = 0; b < 256; ++b) all.push_back(std::uint8_t(b));
        QCOMPARE(toWindows1252(fromWindows1252(all)), all);
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
