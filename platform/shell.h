// Our stand-in for the shell: opening a document or an address with the desktop's opener,
// starting a program by its path, and the standard message box for errors.
#pragma once

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace arvuri::platform {

// What became of a request to the shell. failed means the call itself went wrong (nothing to
// open with, nothing to start); errorNumber and description then tell the player why.
struct ShellResult {
    bool failed = false;
    int errorNumber = 0;
    QString description;
};

// Error numbers of the shell calls.
inline constexpr int kNoTarget = 2;      // an empty target, or an address that does not parse
inline constexpr int kNoOpener = 31;     // the desktop has nothing that would open the target
inline constexpr int kCannotStart = 53;  // the program does not exist or cannot be run

// Opens target with the desktop's opener and returns at once. A target that begins with a
// scheme ("http://...", "mailto:...") is an address; anything else is a local file path. What
// the opener does afterwards (a missing file, a browser that fails) is not seen here.
ShellResult shellOpen(const QString& target);

// Starts the program at path, without arguments, in a window of its own; the program runs on
// its own and is not waited for.
ShellResult startProgram(const QString& path);

// The standard message box with the error icon and an OK button, over owner when given.
// Returns when the player has closed it.
void errorMessageBox(QWidget* owner, const QString& caption, const QString& text);

// Hooks for tests, so that they never launch anything: each takes the place of the desktop's
// opener, the program start or the message box; an empty function brings back the real one.
namespace testing {
void setOpenHook(std::function<bool(const QUrl& url)> hook);
void setStartHook(std::function<bool(const QString& program)> hook);
void setMessageBoxHook(std::function<void(const QString& caption, const QString& text)> hook);
}  // namespace testing

}  // namespace arvuri::platform
