// File services for the program's own files: paths, ordinary and hidden files, deletion,
// modification times, bounded reads of regular files, atomic and checked writes, and a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace arvuri::platform {

using Bytes = std::vector<std::uint8_t>;

// The outcome of an operation on one file. A missing file is told apart from other failures
// because some callers (replacing a saved game) pass over it and go on.
enum class FileStatus { ok, notFound, failed };

// Whether anything (a file of any kind, a folder, a dangling link) stands at the path.
bool fileExists(const std::string& path);

// Whether the path names an ordinary file: one that exists, is a regular file and is not
// hidden. A hidden file counts as missing here.
bool ordinaryFileExists(const std::string& path);

// The hidden mark is the folder's ".hidden" file, one name per line, which the Linux file
// managers honour; the mark is kept by name. The list is bytes: every other line stays exactly
// as it was, and a list that cannot be read (or is no regular file) is left alone.
bool isHidden(const std::string& path);
// Marks the file hidden.
FileStatus setHidden(const std::string& path);
// Clears the hidden mark, and gives the owner write permission on a regular file (never on
// what a link points to).
FileStatus setNormal(const std::string& path);

// Deletes the file (a link itself, never what it points to) together with its hidden mark, so
// a new file of the same name starts normal.
FileStatus deleteFile(const std::string& path);

// The last modification time in whole seconds, as a local date and time counted in days since
// 30 December 1899 00:00, the fraction being the time of day. nullopt when the file is missing.
std::optional<double> modificationTime(const std::string& path);
// The same day count for a local date and time (whole seconds).
double daysSince1899(int year, int month, int day, int hour, int minute, int second);

// Sets the last modification time to a day count as modificationTime gives it. A link is
// never followed.
FileStatus setModificationTime(const std::string& path, double daysSince1899);

// At most maxBytes of the file, or nullopt when it is not a regular file (a folder, a pipe, a
// device) or cannot be opened or read. Nothing that could block is ever opened.
std::optional<Bytes> readFile(const std::string& path, std::size_t maxBytes = std::size_t(1) << 20);

// How replaceFile goes about it.
struct Replacement {
    // Keeps the old file's bytes beyond the new ones: a file written this way is never shortened.
    bool keepTail = false;
    // A read-only old file is replaced too (a saved game); otherwise it refuses the write, and
    // the new file takes the old one's permissions.
    bool overReadOnly = false;
    // The new file keeps the modification time it was created with, in whole seconds, and the
    // content may depend on it (the saved game records it): given it as a day count.
    std::function<Bytes(double created)> stamped;
};

// Replaces the file with the bytes (or those `stamped` makes), atomically: they go to a new file
// beside the old one, are written, checked and synced to the disk, and only then renamed over
// it, so that at every moment the path holds the whole old file or the whole new one. A failure
// at any step (a full disk included) leaves the old file as it was and no new file behind. A
// link in the file's place is replaced, never written through; a folder refuses the write.
FileStatus replaceFile(const std::string& path, const Bytes& bytes, const Replacement& how = {});

// Removes the new files that replacements of the named files cut short (by a crash, a killed
// program) left in the folder. Only while holding the folder's lock: another game's replacement
// in progress would go too.
void removeStrayReplacements(const std::string& folder, const std::vector<std::string>& fileNames);

// The lock of a folder's files, so that two games in one folder write them in turn and see each
// other's writes: a lock on a file beside them, taken at once or after a short wait and given
// back, lock file and all, when the object goes. The system lets go of the lock of a program
// that dies, so a killed game never leaves the folder locked.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when the lock could not be taken (a folder that cannot be written, or another game
    // that holds it for longer than a write takes).
    bool held() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

// The steps of reading and writing a file, each of which tests can make fail.
enum class FileStep { open, read, write, flush, sync, setTime, rename, hide, lock };

// Tests only: asked before each step with the file it is about; a nonzero errno makes the step
// fail with it. An empty function (the default) lets every step run.
using FileFaultHook = std::function<int(FileStep step, const std::string& path)>;
void setFileFaultHook(FileFaultHook hook);

}  // namespace arvuri::platform
