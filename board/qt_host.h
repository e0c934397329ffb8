// The desktop program's Host: the game's requests served by the main window's view, the real
// dialogs, sound, desktop, clock and random source.
#pragma once

#include "core/host.h"

namespace arvuri::board {

class MainFrm;

// Thrown to the game's running handler once the program has ended, by endProgram itself and by
// every request that lets events run (the player may close the window while a sound is about
// to play): the handler goes no further, up to MainFrm::handle, which catches it. The game's
// code catches only std::exception, which this is not.
struct ProgramEnded {};

class QtHost : public Host {
public:
    explicit QtHost(MainFrm& window) : window_(window) {}

    void boardChanged() override;
    std::string showMessage(const std::string& text, MessageMode mode) override;
    void closeMessage() override;
    void showTopTen(bool modal) override;
    void showAbout(bool modal) override;
    void processEvents() override;
    void playSoundFile(const std::string& path) override;
    std::optional<ShellError> openDocument(const std::string& path) override;
    void showCriticalError(const std::string& text) override;
    void endProgram() override;
    std::string appPath() override;
    LocalDateTime localNow() override;
    double randomUnit() override;

private:
    // After a request that let events run: the handler goes no further if they ended the program.
    void goOnUnlessEnded() const;

    MainFrm& window_;
};

}  // namespace arvuri::board
