// The desktop program's Host: the game's requests served by the main window's view, the real
// dialogs, sound, desktop, clock and random source.
#pragma once

#include "core/host.h"

namespace arvuri::board {

class MainFrm;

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
    MainFrm& window_;
};

}  // namespace arvuri::board
