// Names and dates in Windows-1252: one byte per character, '?' for what the code page lacks.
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

    // Whatever a file holds reads back to the same bytes when written again.
    void everyByteRoundTrips() {
        std::vector<std::uint8_t> all;
        for (int b = 0; b < 256; ++b) all.push_back(std::uint8_t(b));
        QCOMPARE(toWindows1252(fromWindows1252(all)), all);
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
