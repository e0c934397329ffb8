// The desktop program's Host.
#include "qt_host.h"

#include <QApplication>
#include <QDateTime>
#include <QRandomGenerator>

#include "dialogs/message_dialog.h"
#include "main_window.h"
#include "platform/sound.h"
#include "storage/hall_of_fame.h"

namespace arvuri::board {

std::string QtHost::showMessage(const std::string& text, std::int16_t mode) {
    window_.mirror();
    return dialogs::showMessage(text, mode, window_.dialogContext());
}

void QtHost::closeMessage() { dialogs::closeMessage(); }

void QtHost::processEvents() {
    window_.mirror();
    QApplication::processEvents();
    window_.mirror();
}

void QtHost::playSoundFile(const std::string& path) { platform::playSoundFileSync(path); }

std::string QtHost::appPath() { return window_.programFolder().toStdString(); }

LocalDateTime QtHost::localNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

double QtHost::randomUnit() {
    // One well-seeded generator for the whole run: draws made within one clock tick are as
    // independent as any others.
    return QRandomGenerator::global()->generateDouble();
}

void QtHost::saveHallOfFame() { arvuri::saveHallOfFame(window_.game()); }

void QtHost::top10_Click() { arvuri::top10_Click(window_.game(), *this); }

void QtHost::paintBoardGradient(Colour startColour) { window_.paintBoardGradient(startColour); }

void QtHost::showTop10(bool modal) {
    window_.mirror();
    window_.openTop10(modal);
}

void QtHost::unloadMainWindow() { window_.Form_Unload(); }

}  // namespace arvuri::board
