// What the fuzz targets share: a private folder for the file under test, writing an input into
// it, and the check that stops a run when a reader breaks its promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace arvuri::fuzz {

// Stops the run at once where a reader breaks its promise; libFuzzer keeps the input.
#define ARVURI_REQUIRE(condition)           \
    do {                                    \
        if (!(condition)) __builtin_trap(); \
    } while (false)

// A folder of its own for the files under test, made at the first use and removed when the
// fuzzer ends normally.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a file in the folder.
    std::string file(const char* name) const;
    // Empties the folder, hidden marks and all, so that no run sees what an earlier one left.
    void clear() const;

private:
    std::string path_;
};

// The one folder of this process.
const ScratchFolder& scratch();

// Writes the bytes as the whole file. A failure to write stops the run too: a run that never
// reaches the reader would prove nothing.
void writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

platform::Bytes bytesOf(const std::uint8_t* data, std::size_t size);

}  // namespace arvuri::fuzz
