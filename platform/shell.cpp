// The shell through Qt: QDesktopServices hands documents and addresses to the desktop's opener
// (xdg-open on Linux), QProcess starts programs, QMessageBox is the message box.
#include "shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace arvuri::platform {

namespace {

std::function<bool(const QUrl&)> openHook;
std::function<bool(const QString&)> startHook;
std::function<void(const QString&, const QString&)> messageBoxHook;

ShellResult failure(int number, const QString& description) { return {true, number, description}; }

// An address begins with a scheme of two letters or more; "C:\..." is a drive, not a scheme.
bool isAddress(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

}  // namespace

ShellResult shellOpen(const QString& target) {
    const QUrl url = isAddress(target) ? QUrl(target, QUrl::StrictMode)
                                       : QUrl::fromLocalFile(QDir::fromNativeSeparators(target));
    if (target.isEmpty() || !url.isValid()) return failure(kNoTarget, QStringLiteral("Avattavaa kohdetta ei löydy"));
    const bool opened = openHook ? openHook(url) : QDesktopServices::openUrl(url);
    if (!opened) return failure(kNoOpener, QStringLiteral("Kohteen avaavaa ohjelmaa ei löydy"));
    return {};
}

ShellResult startProgram(const QString& path) {
    bool started = false;
    if (!path.isEmpty()) {
        if (startHook) {
            started = startHook(path);
        } else {
            QProcess process;
            process.setProgram(path);
            started = process.startDetached();
        }
    }
    if (!started) return failure(kCannotStart, QStringLiteral("Ohjelmaa ei löydy tai sitä ei voi käynnistää"));
    return {};
}

void errorMessageBox(QWidget* owner, const QString& caption, const QString& text) {
    if (messageBoxHook) {
        messageBoxHook(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // the text names a target, never markup
    box.exec();
}

namespace testing {
void setOpenHook(std::function<bool(const QUrl&)> hook) { openHook = std::move(hook); }
void setStartHook(std::function<bool(const QString&)> hook) { startHook = std::move(hook); }
void setMessageBoxHook(std::function<void(const QString&, const QString&)> hook) { messageBoxHook = std::move(hook); }
}  // namespace testing

}  // namespace arvuri::platform
