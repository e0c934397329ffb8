// The desktop program's Host: the game's requests served by the real dialogs, sound, clock,
// random source and files, and the windows the menu commands open.
#pragma once

#include "commands/commands.h"
#include "core/host.h"

namespace arvuri::board {

class MainFrm;

class QtHost : public Host, public CommandWindows {
public:
    explicit QtHost(MainFrm& window) : window_(window) {}

    std::string showMessage(const std::string& text, std::int16_t mode) override;
    void closeMessage() override;
    void processEvents() override;
    void playSoundFile(const std::string& path) override;
    std::string appPath() override;
    LocalDateTime localNow() override;
    double randomUnit() override;
    void saveHallOfFame() override;
    void top10_Click() override;
    void paintBoardGradient(Colour startColour) override;

    void showTop10(bool modal) override;
    void unloadMainWindow() override;

private:
    MainFrm& window_;
};

}  // namespace arvuri::board
