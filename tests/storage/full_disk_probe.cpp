// Plays the game's file work on a disk filled to its last page, in the folder it is given (a
// small tmpfs of its own), and prints what went wrong, one line each; the exit code counts them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "core/messages.h"
#include "fake_host.h"
#include "platform/files.h"
#include "storage/file_store.h"
#include "storage/hall_of_fame.h"
#include "storage/saved_game.h"

using namespace arvuri;

namespace {

// main returns this count, so a run where every check held exits with 0.
int failures = 0;

void expect(bool holds, const std::string& what) {
    std::printf("%s %s\n", holds ? "ok" : "FAIL", what.c_str());
    if (!holds) ++failures;
}

// A file that cannot be opened reads as "<unreadable>", so it never matches the bytes it should
// have kept.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<unreadable>";
}

// The stream state is read after close, so an error that only appears when the last bytes are
// flushed still counts as failed.
bool put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return bool(out);
}

// Writes to the filler until not one more byte fits.
void fillDisk(const std::string& filler) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::vector<char> chunk(64 * 1024, 'f');
    // Sizes halve from 64 KiB down to 1 byte: each size is written until a short or failed write,
    // then the next smaller one fills what is left, so even the last partial page ends up taken.
    for (std::size_t size = chunk.size(); size >= 1; size /= 2) {
        while (::write(fd, chunk.data(), size) == ssize_t(size)) {
        }
    }
    ::close(fd);
}

// host and store are declared before game because game is built with references to both, and
// members are constructed in declaration order.
struct Played {
    testing::FakeHost host;
    storage::FileStore store;
    Game game;
    explicit Played(const std::string& folder) : store(folder), game(host, store) {
        game.Form_Load();
        host.log.clear();
    }
    // Exactly one matching "message 1" entry is required, so a message shown twice also fails.
    bool told(const std::string& text) const { return host.count("message 1 " + text) == 1; }
};

// Points fall from 10000 in steps of 1000, so an entry of 9500 takes index 1.
HallOfFame oldTable() {
    HallOfFame table;
    for (int i = 0; i < kHallOfFameSize; ++i)
        table[i] = {"Pelaaja" + std::to_string(i), 10000 - 1000 * i, 5, "01.12.2026 12:00"};
    return table;
}

}  // namespace

// Exit codes 100 to 105 mark a setup that failed, apart from the count of failed checks.
int main(int argc, char** argv) {
    if (argc != 2) return 100;
    const std::string folder = argv[1];
    const auto file = [&](const char* name) { return folder + "/" + name; };
    const std::string filler = file("filler");

    // The files are written while there is still room, and their bytes are kept below as the
    // baseline that every failed write must leave untouched.
    if (!storage::writeHallOfFame(file("HallOfFame.dat"), oldTable())) return 101;
    SavedGame old{.points = 1640, .levelNumber = 2, .levelsLeft = 3, .lastSlot = 2, .stamp = 0, .soundsOn = -1};
    if (!storage::writeSavedGame(file("vbProj.env"), old)) return 102;
    if (!put(file("Initialize.dat"), std::string("\xFF\xFF", 2)) || !put(file(".hidden"), "kuvat\r\n\nvbProj.env\n"))
        return 103;
    const std::string table = bytesOf(file("HallOfFame.dat"));
    const std::string save = bytesOf(file("vbProj.env"));
    const std::string hidden = bytesOf(file(".hidden"));

    fillDisk(filler);
    {
        Played g(folder);
        expect(g.host.log.empty() && g.game.state.hallOfFame == oldTable(), "the start-up reads the full disk's files");
        g.game.insertHallOfFame({"Uusi", 9500, 9, "05.12.2026 23:44"});
        g.game.saveHallOfFame();
        expect(g.told(messages::kHallOfFameWriteFailed), "a hall of fame that does not fit is reported");
        expect(bytesOf(file("HallOfFame.dat")) == table, "and the old hall of fame stays whole");
        MnuTalleta_Click(g.game);
        expect(g.told(messages::kSaveFailed), "a save that does not fit is reported");
        expect(bytesOf(file("vbProj.env")) == save, "and the old save stays whole");
        expect(bytesOf(file(".hidden")) == hidden, "and so does the hidden list");
        Mnuaanet_Click(g.game);
        poistu_Click(g.game);
        expect(bytesOf(file("Initialize.dat")) == std::string("\xFF\xFF", 2), "the old setting stays whole");
        // A fresh FileStore does the folder work a next start would do, and the old save must
        // still decode after it.
        storage::FileStore next(folder);
        expect(storage::readSavedGame(file("vbProj.env")).has_value(), "the old save still loads");
    }

    // One page free: the save fits, and the hidden list, a page of its own, may not. Either way
    // the list keeps every name it had, and the save loads.
    ::unlink(filler.c_str());
    // This list lacks the save's name, so a save that gets room to update it appends that name.
    if (!put(file(".hidden"), "kuvat\r\n\nmuistiinpanot\n")) return 104;
    fillDisk(filler);
    struct stat filled {};
    // Cutting 4096 bytes off the filler frees one page: a filler of S bytes becomes S - 4096.
    if (::stat(filler.c_str(), &filled) != 0 || ::truncate(filler.c_str(), filled.st_size - 4096) != 0) return 105;
    {
        Played g(folder);
        MnuTalleta_Click(g.game);
        expect(g.told(messages::kGameSaved), "with a page free the save is made and reported");
        const std::string list = bytesOf(file(".hidden"));
        // Both lists are accepted, because whether the extra name fits in the one free page
        // depends on the save using that page first.
        expect(list == "kuvat\r\n\nmuistiinpanot\n" || list == "kuvat\r\n\nmuistiinpanot\nvbProj.env\n",
               "the hidden list keeps every name: " + list);
        expect(storage::readSavedGame(file("vbProj.env")).has_value(), "the new save loads");
    }

    // Room again: the same writes go through.
    ::unlink(filler.c_str());
    {
        Played g(folder);
        g.game.insertHallOfFame({"Uusi", 9500, 9, "05.12.2026 23:44"});
        g.game.saveHallOfFame();
        // at(1) relies on readHallOfFame returning a table; the 9500 entry lands second, after the
        // 10000.
        expect(g.host.log.empty() && storage::readHallOfFame(file("HallOfFame.dat"))->at(1).name == "Uusi",
               "with room the hall of fame is written");
    }
    return failures;
}
