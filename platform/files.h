// File services for the program's own files: paths, ordinary and hidden files, deletion,
// modification times, whole-file reads, in-place and atomic writes. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arvuri::platform {

using Bytes = std::vector<std::uint8_t>;

// The outcome of an operation on one file. A missing file is told apart from other failures
// because some callers (replacing a saved game) pass over it and go on.
enum class FileStatus { ok, notFound, failed };

// Whether anything (a file of any kind, a folder) stands at the path.
bool fileExists(const std::string& path);

// Whether the path names an ordinary file: one that exists, is a regular file and is neither
// hidden nor (on Windows) a system file. A hidden file counts as missing here.
bool ordinaryFileExists(const std::string& path);

// The hidden mark. On Windows it is the file attribute. Elsewhere it is the folder's ".hidden"
// file, one name per line, which the Linux file managers honour; the mark is kept by name.
bool isHidden(const std::string& path);
// Marks the file hidden (its other attributes as they were).
FileStatus setHidden(const std::string& path);
// Clears the hidden mark and read-only: the owner may write the file again.
FileStatus setNormal(const std::string& path);

// Deletes the file together with its hidden mark, so a new file of the same name starts normal.
FileStatus deleteFile(const std::string& path);

// The last modification time in whole seconds, as a local date and time counted in days since
// 30 December 1899 00:00, the fraction being the time of day. nullopt when the file is missing.
std::optional<double> modificationTime(const std::string& path);
// The same day count for a local date and time (whole seconds).
double daysSince1899(int year, int month, int day, int hour, int minute, int second);

// Sets the last modification time to a day count as modificationTime gives it.
FileStatus setModificationTime(const std::string& path, double daysSince1899);

// Creates an empty file, or empties an existing one.
FileStatus createEmptyFile(const std::string& path);

// The whole file, or nullopt when it cannot be opened or read.
std::optional<Bytes> readFile(const std::string& path);

// Writes the bytes at the start of the file, creating it when missing. A longer file keeps its
// bytes beyond those written: it is never shortened.
FileStatus writeAtStart(const std::string& path, const Bytes& bytes);

// Replaces the whole file with the bytes, atomically: they go to a new file beside the old one,
// which is renamed over it only once everything is written, so a failure at any point leaves
// the old file whole. An existing file that may not be written (read-only) is not replaced.
FileStatus replaceFile(const std::string& path, const Bytes& bytes);

}  // namespace arvuri::platform
