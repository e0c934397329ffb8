// The fuzz targets' private folder and file writing.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace arvuri::fuzz {

namespace {

// Where the folder goes: TMPDIR when set, else the memory file system when there is one, since
// the file services sync what they replace and a disk would make every run wait for it.
std::filesystem::path scratchParent() {
    const char* chosen = std::getenv("TMPDIR");
    if (chosen && *chosen) return chosen;
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern = (scratchParent() / "arvuri-fuzz-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ARVURI_REQUIRE(mkdtemp(buffer.data()) != nullptr);
    path_ = buffer.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::file(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

void ScratchFolder::clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        std::error_code error;
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(entry.path(), error);
        ARVURI_REQUIRE(!error);
    }
}

const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

void writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ARVURI_REQUIRE(file != nullptr);
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    ARVURI_REQUIRE(std::fclose(file) == 0 && written);
}

platform::Bytes bytesOf(const std::uint8_t* data, std::size_t size) { return platform::Bytes(data, data + size); }

}  // namespace arvuri::fuzz
