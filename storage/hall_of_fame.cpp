// Reading and writing HallOfFame.dat, and the built-in table it falls back to.
#include "hall_of_fame.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/files.h"
#include "core/game.h"
#include "core/messages.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace arvuri {

namespace {

using platform::Bytes;

bool isValid(const HallOfFameEntry& entry) { return !entry.name.empty() && entry.points != 0 && entry.level != 0; }

// Reads little-endian fields from a file's bytes; every read fails once the bytes run out.
class RecordReader {
public:
    explicit RecordReader(const Bytes& bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> unsignedLE(std::size_t size) {
        if (bytes_.size() - position_ < size)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k)
            value |= std::uint32_t(bytes_[position_ + k]) << (8 * k);
        position_ += size;
        return value;
    }

    std::optional<std::string> text() {
        const auto length = unsignedLE(2);
        if (!length || bytes_.size() - position_ < *length)
            return std::nullopt;
        const auto first = bytes_.begin() + std::ptrdiff_t(position_);
        position_ += *length;
        return platform::fromWindows1252(std::span(first, *length));
    }

private:
    const Bytes& bytes_;
    std::size_t position_ = 0;
};

// One record, or nullopt when the file ends inside it.
std::optional<HallOfFameEntry> readRecord(RecordReader& reader) {
    HallOfFameEntry entry;
    const auto name = reader.text();
    if (!name)
        return std::nullopt;
    const auto points = reader.unsignedLE(4);
    const auto level = reader.unsignedLE(2);
    const auto date = points && level ? reader.text() : std::nullopt;
    if (!date)
        return std::nullopt;
    return HallOfFameEntry{*name, std::int32_t(*points), std::int16_t(*level), *date};
}

void appendLE(Bytes& out, std::uint32_t value, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k)
        out.push_back(std::uint8_t(value >> (8 * k)));
}

// False when the text is too long for its two-byte length.
bool appendText(Bytes& out, const std::string& text) {
    const Bytes bytes = platform::toWindows1252(text);
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max())
        return false;
    appendLE(out, std::uint32_t(bytes.size()), 2);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

bool appendRecord(Bytes& out, const HallOfFameEntry& entry) {
    if (!appendText(out, entry.name))
        return false;
    appendLE(out, std::uint32_t(entry.points), 4);
    appendLE(out, std::uint16_t(entry.level), 2);
    return appendText(out, entry.date);
}

// The ten records read and tested in order, or nullopt at the first that is cut short or not
// valid. Bytes after the tenth record are never looked at.
std::optional<HallOfFame> readTable(const Bytes& bytes) {
    RecordReader reader(bytes);
    HallOfFame table;
    for (auto& entry : table) {
        auto record = readRecord(reader);
        if (!record || !isValid(*record))
            return std::nullopt;
        entry = std::move(*record);
    }
    return table;
}

// What the file should hold after the write: the ten records, then whatever a longer old file
// held beyond them, since writing has never shortened the file. nullopt when an entry is not
// valid or the old file stands in the way.
std::optional<Bytes> newContent(const HallOfFame& table, const std::string& path) {
    Bytes content;
    for (const auto& entry : table) {
        if (!isValid(entry) || !appendRecord(content, entry))
            return std::nullopt;
    }
    if (platform::fileExists(path)) {
        const auto old = platform::readFile(path);
        if (!old)
            return std::nullopt;
        if (old->size() > content.size())
            content.insert(content.end(), old->begin() + std::ptrdiff_t(content.size()), old->end());
    }
    return content;
}

}  // namespace

void loadHallOfFame(Game& game) {
    const auto bytes = platform::readFile(game.programFile(files::kHallOfFame));
    if (auto table = bytes ? readTable(*bytes) : std::nullopt) {
        game.state.hallOfFame = std::move(*table);
        return;
    }
    game.host.showMessage(messages::kHallOfFameReadFailed, messages::kMessage);
    defaultHallOfFame(game);
    saveHallOfFame(game);
}

void saveHallOfFame(Game& game) {
    const std::string path = game.programFile(files::kHallOfFame);
    const auto content = newContent(game.state.hallOfFame, path);
    if (!content || platform::replaceFile(path, *content) != platform::FileStatus::ok)
        game.host.showMessage(messages::kHallOfFameWriteFailed, messages::kMessage);
}

void defaultHallOfFame(Game& game) {
    game.makeDateStamp();
    const std::string& date = game.state.dateStamp;
    game.state.hallOfFame = {{
        {"Zazu", 10000, 10, date},
        {"Vozu", 8000, 8, date},
        {"Dodar", 7000, 7, date},
        {"Rirav", 6000, 6, date},
        {"Dizu", 5000, 6, date},
        {"Veviz", 4000, 6, date},
        {"Vozod", 3000, 5, date},
        {"Daviv", 2000, 4, date},
        {"Revu", 1000, 3, date},
        {"Veruv", 500, 1, date},
    }};
}

}  // namespace arvuri
