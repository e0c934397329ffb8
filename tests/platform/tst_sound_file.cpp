// Sound files that are no files: a pipe or an endless device in a sound's place is passed over
// at once, in silence, instead of holding the game.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "platform/sound.h"

class TestSoundFile : public QObject {
    Q_OBJECT

private slots:
    void notAFileIsPassedOver() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath("0.wav");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QVERIFY(!arvuri::platform::playSoundFileSync(pipe.toStdString()));
        QVERIFY(QFile::link("/dev/zero", dir.filePath("1.wav")));
        QVERIFY(!arvuri::platform::playSoundFileSync(dir.filePath("1.wav").toStdString()));
        QVERIFY(!arvuri::platform::playSoundFileSync(dir.path().toStdString()));
    }
};

QTEST_GUILESS_MAIN(TestSoundFile)
#include "tst_sound_file.moc"
