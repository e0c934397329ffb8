// HallOfFame.dat byte for byte: ten length-prefixed records, names and dates in Windows-1252.
#include "hall_of_fame.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "little_endian.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace arvuri::storage {

namespace {

using platform::Bytes;

bool isValid(const HallOfFameEntry& entry) { return !entry.name.empty() && entry.points != 0 && entry.level != 0; }

// Reads little-endian fields from a file's bytes; every read fails once the bytes run out.
class RecordReader {
public:
    explicit RecordReader(const Bytes& bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> unsignedLE(std::size_t size) {
        if (bytes_.size() - position_ < size) return std::nullopt;
        const auto value = static_cast<std::uint32_t>(readLE(bytes_, position_, size));
        position_ += size;
        return value;
    }

    std::optional<std::string> text() {
        const auto length = unsignedLE(2);
        if (!length || bytes_.size() - position_ < *length) return std::nullopt;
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
    if (!name) return std::nullopt;
    const auto points = reader.unsignedLE(4);
    const auto level = reader.unsignedLE(2);
    const auto date = points && level ? reader.text() : std::nullopt;
    if (!date) return std::nullopt;
    return HallOfFameEntry{*name, std::int32_t(*points), std::int16_t(*level), *date};
}

// False when the text is too long for its two-byte length.
bool appendText(Bytes& out, const std::string& text) {
    const Bytes bytes = platform::toWindows1252(text);
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) return false;
    appendLE(out, std::uint32_t(bytes.size()), 2);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

bool appendRecord(Bytes& out, const HallOfFameEntry& entry) {
    if (!appendText(out, entry.name)) return false;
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
        if (!record || !isValid(*record)) return std::nullopt;
        entry = std::move(*record);
    }
    return table;
}

// The ten records as the file holds them; nullopt when an entry is not valid, since the file
// could not be read back.
std::optional<Bytes> encodeTable(const HallOfFame& table) {
    Bytes content;
    for (const auto& entry : table) {
        if (!isValid(entry) || !appendRecord(content, entry)) return std::nullopt;
    }
    return content;
}

// Writes the ten records for whoever holds the folder's lock. The old file's bytes beyond the
// ten new records stay: writing has never shortened the file.
bool writeTable(const std::string& path, const HallOfFame& table) {
    const auto content = encodeTable(table);
    platform::Replacement how;
    how.keepTail = true;
    return content && platform::replaceFile(path, *content, how) == platform::FileStatus::ok;
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

std::optional<HallOfFame> readHallOfFame(const std::string& path) {
    const auto bytes = platform::readFile(path, kMostHallOfFameBytes);
    return bytes ? readTable(*bytes) : std::nullopt;
}

bool writeHallOfFame(const std::string& path, const HallOfFame& table) {
    const platform::FolderLock lock(folderOf(path));
    return lock.held() && writeTable(path, table);
}

std::optional<HallOfFame> updateHallOfFame(const std::string& path, const HallOfFameMerge& merge) {
    const platform::FolderLock lock(folderOf(path));
    if (!lock.held()) return std::nullopt;
    const HallOfFame table = merge(readHallOfFame(path));
    if (!writeTable(path, table)) return std::nullopt;
    return table;
}

}  // namespace arvuri::storage
