// The desktop program's Host.
#include "qt_host.h"

#include <QApplication>
#include <QDateTime>
#include <QRandomGenerator>

#include "arvuri/version.h"
#include "core/messages.h"

#include "dialogs/message_dialog.h"
#include "main_window.h"
#include "platform/shell.h"
#include "platform/sound.h"

namespace arvuri::board {

void QtHost::boardChanged() { window_.mirror(); }

std::string QtHost::showMessage(const std::string& text, MessageMode mode) {
    // A notice stands only while a tune plays and takes no focus; what it said is read again
    // with the slot that has the focus afterwards.
    if (mode == MessageMode::notice) window_.addNews(QString::fromStdString(text));
    std::string answer = dialogs::showMessage(text, mode, window_.dialogContext());
    goOnUnlessEnded();
    return answer;
}

void QtHost::closeMessage() { dialogs::closeMessage(); }

void QtHost::showTopTen(bool modal) {
    window_.openTop10(modal);
    goOnUnlessEnded();
}

void QtHost::showAbout(bool modal) {
    window_.openAbout(modal);
    goOnUnlessEnded();
}

void QtHost::processEvents() {
    QApplication::processEvents();
    goOnUnlessEnded();
}

void QtHost::playSoundFile(const std::string& path) { platform::playSoundFileSync(path); }

std::optional<ShellError> QtHost::openDocument(const std::string& path) {
    const platform::ShellResult result = platform::shellOpen(QString::fromStdString(path));
    if (!result.failed) return std::nullopt;
    return ShellError{result.errorNumber, result.description.toStdString()};
}

void QtHost::showCriticalError(const std::string& text) {
    platform::errorMessageBox(&window_, QString::fromUtf8(kApplicationTitle), QString::fromStdString(text));
    goOnUnlessEnded();
}

void QtHost::endProgram() {
    window_.programEnds();
    throw ProgramEnded{};
}

void QtHost::goOnUnlessEnded() const {
    if (window_.ended()) throw ProgramEnded{};
}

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

}  // namespace arvuri::board
