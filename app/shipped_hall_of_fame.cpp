// A build step: writes the hall of fame the game ships, the built-in table dated on the release
// day, into HallOfFame.dat of the given folder. A player's first start takes a copy of it.
#include <cstdio>
#include <filesystem>

#include "core/game.h"
#include "storage/file_store.h"

namespace {

// The game asks its host nothing while it builds and writes the table but the clock; every
// other service is left empty.
class ReleaseDayHost : public arvuri::Host {
public:
    explicit ReleaseDayHost(arvuri::LocalDateTime day) : day_(day) {}

    void boardChanged() override {}
    std::string showMessage(const std::string& text, arvuri::MessageMode) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        failed = true;
        return {};
    }
    void closeMessage() override {}
    void showTopTen(bool) override {}
    void showAbout(bool) override {}
    void processEvents() override {}
    void playSoundFile(const std::string&) override {}
    std::optional<arvuri::ShellError> openDocument(const std::string&) override { return std::nullopt; }
    void showCriticalError(const std::string&) override {}
    void endProgram() override {}
    std::string appPath() override { return {}; }
    arvuri::LocalDateTime localNow() override { return day_; }
    double randomUnit() override { return 0; }

    bool failed = false;  // the game reported an error: the file was not written

private:
    arvuri::LocalDateTime day_;
};

}  // namespace

int main(int argc, char* argv[]) {
    arvuri::LocalDateTime day;
    if (argc != 3 || std::sscanf(argv[2], "%4d-%2d-%2d", &day.year, &day.month, &day.day) != 3) {
        std::fprintf(stderr, "usage: %s FOLDER YYYY-MM-DD\n", argv[0]);
        return 2;
    }
    // Written afresh: the game's writer keeps the tail of a longer old file.
    std::filesystem::remove(std::filesystem::path(argv[1]) / "HallOfFame.dat");
    ReleaseDayHost host(day);
    arvuri::storage::FileStore store(argv[1]);
    arvuri::Game game(host, store);
    game.defaultHallOfFame();
    game.saveHallOfFame();
    return host.failed ? 1 : 0;
}
