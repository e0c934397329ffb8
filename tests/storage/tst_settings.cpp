// The sound setting carried from one run to the next in Initialize.dat.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/game.h"
#include "fake_host.h"
#include "platform/files.h"
#include "storage/settings.h"

using arvuri::Game;
using arvuri::testing::FakeHost;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // One run: start-up reads the file, the player may flip "&Äänet", closing writes it.
    void startAndExit_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("playerToggles");
        QTest::addColumn<int>("soundsOnRead");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("first run") << false << QByteArray() << false << false << 0 << bytes({0, 0});
        QTest::newRow("first run, sounds turned on") << false << QByteArray() << false << true << 0 << bytes({0xFF, 0xFF});
        QTest::newRow("01 00 means on") << true << bytes({1, 0}) << false << false << 1 << bytes({0xFF, 0xFF});
        QTest::newRow("high byte alone means on") << true << bytes({0, 1}) << false << false << 256 << bytes({0xFF, 0xFF});
        QTest::newRow("on, turned off") << true << bytes({0xFF, 0xFF}) << false << true << -1 << bytes({0, 0});
        QTest::newRow("off") << true << bytes({0, 0}) << false << false << 0 << bytes({0, 0});
        QTest::newRow("hidden counts as missing") << true << bytes({0xFF, 0xFF}) << true << false << 0 << bytes({0, 0});
        QTest::newRow("one byte counts as missing") << true << bytes({0xFF}) << false << false << 0 << bytes({0, 0});
        QTest::newRow("empty counts as missing") << true << QByteArray() << false << true << 0 << bytes({0xFF, 0xFF});
        QTest::newRow("longer: only two bytes change")
            << true << bytes({1, 0, 0xAB, 0xCD}) << false << false << 1 << bytes({0xFF, 0xFF, 0xAB, 0xCD});
    }
    void startAndExit() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(bool, hidden);
        QFETCH(bool, playerToggles);
        QFETCH(int, soundsOnRead);
        QFETCH(QByteArray, after);

        QTemporaryDir dir;
        const QString path = dir.filePath("Initialize.dat");
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        if (hidden)
            QCOMPARE(arvuri::platform::setHidden(path.toStdString()), arvuri::platform::FileStatus::ok);

        FakeHost host;
        host.folder = dir.path().toStdString();
        Game game(host);
        QVERIFY(game.board.Mnuaanet.checked);  // as designed, before the file is read

        arvuri::loadSettings(game);
        QCOMPARE(int(game.state.soundsOn), soundsOnRead);
        QCOMPARE(game.board.Mnuaanet.checked, soundsOnRead != 0);

        if (playerToggles)
            game.board.Mnuaanet.checked = !game.board.Mnuaanet.checked;
        arvuri::saveSettings(game);
        QCOMPARE(game.state.soundsOn, std::int16_t(game.board.Mnuaanet.checked ? -1 : 0));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
        QVERIFY(host.log.empty());
    }

    // A folder where the file should be: nothing is read, nothing written, nothing shown.
    void failsSilently() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Initialize.dat"));
        FakeHost host;
        host.folder = dir.path().toStdString();
        Game game(host);
        arvuri::loadSettings(game);
        QVERIFY(!game.board.Mnuaanet.checked);
        game.board.Mnuaanet.checked = true;
        arvuri::saveSettings(game);
        QVERIFY(QFileInfo(dir.filePath("Initialize.dat")).isDir());
        QVERIFY(host.log.empty());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
