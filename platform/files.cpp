// File services for the program's own files, on the system's own calls: every write checked to
// its end and synced before a rename makes it the file, every read bounded and of regular files
// only, links replaced rather than written through. The hidden mark is the folder's ".hidden".
#include "files.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>

namespace arvuri::platform {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// A list longer than this is not one the game could keep whole; it is left alone.
constexpr std::size_t kMostHiddenListBytes = 1 << 20;
// What names a replacement's new file: "." + the file's name + this + six letters.
constexpr std::string_view kNewFileMark = ".new-";
constexpr const char* kLockName = ".arvuri.lock";
constexpr auto kLockWait = std::chrono::seconds(5);

#ifdef ARVURI_TEST_HOOKS
// Debug builds only: the tests of the built game have it stop itself (SIGSTOP) at the n-th step
// of its file work that changes something, given as ARVURI_STOP_AT_FILE_STEP=n, to kill it there.
FileFaultHook stopAtStepAsTestsAsk() {
    const char* given = std::getenv("ARVURI_STOP_AT_FILE_STEP");
    if (!given) return {};
    const long stopAt = std::strtol(given, nullptr, 10);
    return [stopAt, steps = 0L](FileStep step, const std::string&) mutable {
        if (step != FileStep::open && step != FileStep::read && ++steps == stopAt) ::raise(SIGSTOP);
        return 0;
    };
}
#else
FileFaultHook stopAtStepAsTestsAsk() { return {}; }
#endif

FileFaultHook& faultHook() {
    static FileFaultHook hook = stopAtStepAsTestsAsk();
    return hook;
}

// Whether a test makes this step fail; sets errno when it does.
bool faulted(FileStep step, const std::string& path) {
    const FileFaultHook& hook = faultHook();
    if (!hook) return false;
    const int error = hook(step, path);
    if (error != 0) errno = error;
    return error != 0;
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string nameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// Closes a descriptor when it goes, unless it was handed on.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Opens a regular file for reading. A pipe, a device or a folder is never opened (opening a pipe
// waits for a writer, and some devices act on being opened); -1 with errno otherwise.
int openRegular(const std::string& path) {
    struct stat info {};
    if (faulted(FileStep::open, path) || ::stat(path.c_str(), &info) != 0) return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    // It may have been swapped for something else since it was looked at.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Up to maxBytes from the descriptor's offset on; nullopt on an error.
std::optional<Bytes> readUpTo(int fd, const std::string& path, std::size_t maxBytes) {
    Bytes out;
    while (out.size() < maxBytes) {
        const std::size_t want = std::min(kChunk, maxBytes - out.size());
        const std::size_t had = out.size();
        out.resize(had + want);
        if (faulted(FileStep::read, path)) return std::nullopt;
        const ssize_t got = ::read(fd, out.data() + had, want);
        if (got < 0 && errno == EINTR) {
            out.resize(had);
            continue;
        }
        if (got < 0) return std::nullopt;
        out.resize(had + std::size_t(got));
        if (got == 0) break;
    }
    return out;
}

// Writes every byte or fails: a short write is carried on from where it stopped, and a full disk
// is an error, never a silently shorter file.
bool writeAll(int fd, const std::string& path, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        if (faulted(FileStep::write, path)) return false;
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Copies what the old file holds beyond `from` in chunks, so a long old file costs no memory.
bool copyTail(int from, int to, const std::string& path, std::size_t offset) {
    std::vector<std::uint8_t> chunk(kChunk);
    for (;;) {
        if (faulted(FileStep::read, path)) return false;
        const ssize_t got = ::pread(from, chunk.data(), chunk.size(), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(to, path, chunk.data(), std::size_t(got))) return false;
        offset += std::size_t(got);
    }
}

double daysOfEpochSeconds(std::time_t seconds) {
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return daysSince1899(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

std::string newFileName(const std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 draw{std::random_device{}()};
    std::string out = "." + name + std::string(kNewFileMark);
    for (int k = 0; k < 6; ++k) out += letters[draw() % (sizeof letters - 1)];
    return out;
}

// Whether the name is that of a replacement's new file for one of the files named.
bool isNewFileName(const std::string& name, const std::vector<std::string>& fileNames) {
    const std::size_t mark = name.rfind(kNewFileMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || name.size() != mark + kNewFileMark.size() + 6)
        return false;
    return std::find(fileNames.begin(), fileNames.end(), name.substr(1, mark - 1)) != fileNames.end();
}

// The ".hidden" list of the file's folder, and the file's own name in it.
struct HiddenList {
    std::string listPath;
    std::string name;
};

HiddenList hiddenListOf(const std::string& path) { return {join(folderOf(path), ".hidden"), nameOf(path)}; }

// The list's bytes: empty when there is none, nullopt when it cannot be kept whole (unreadable,
// no regular file of its own, too long).
std::optional<Bytes> readList(const std::string& listPath) {
    struct stat info {};
    if (::lstat(listPath.c_str(), &info) != 0) return errno == ENOENT ? std::optional<Bytes>(Bytes{}) : std::nullopt;
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    const auto bytes = readFile(listPath, kMostHiddenListBytes + 1);
    if (!bytes || bytes->size() > kMostHiddenListBytes) return std::nullopt;
    return bytes;
}

// Each line of the list with its line end, as [begin, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> linesOf(const Bytes& list) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t begin = 0;
    while (begin < list.size()) {
        const auto newline = std::find(list.begin() + std::ptrdiff_t(begin), list.end(), std::uint8_t('\n'));
        const std::size_t end = newline == list.end() ? list.size() : std::size_t(newline - list.begin()) + 1;
        lines.emplace_back(begin, end);
        begin = end;
    }
    return lines;
}

// Whether the line, without its line end (a Windows one too), is the name.
bool lineNames(const Bytes& list, std::pair<std::size_t, std::size_t> line, const std::string& name) {
    auto [begin, end] = line;
    if (end > begin && list[end - 1] == '\n') --end;
    if (end > begin && list[end - 1] == '\r') --end;
    return end - begin == name.size() && std::equal(name.begin(), name.end(), list.begin() + std::ptrdiff_t(begin));
}

bool listsName(const Bytes& list, const std::string& name) {
    const auto lines = linesOf(list);
    return std::any_of(lines.begin(), lines.end(), [&](auto line) { return lineNames(list, line, name); });
}

bool writeList(const std::string& listPath, const Bytes& list) {
    // An emptied list is removed rather than left behind.
    if (list.empty()) return ::unlink(listPath.c_str()) == 0 || errno == ENOENT;
    return replaceFile(listPath, list) == FileStatus::ok;
}

bool listHidden(const std::string& path) {
    const HiddenList hidden = hiddenListOf(path);
    if (faulted(FileStep::hide, path)) return false;
    auto list = readList(hidden.listPath);
    if (!list) return false;
    if (listsName(*list, hidden.name)) return true;
    if (!list->empty() && list->back() != '\n') list->push_back('\n');
    list->insert(list->end(), hidden.name.begin(), hidden.name.end());
    list->push_back('\n');
    return writeList(hidden.listPath, *list);
}

bool unlistHidden(const std::string& path) {
    const HiddenList hidden = hiddenListOf(path);
    if (faulted(FileStep::hide, path)) return false;
    const auto list = readList(hidden.listPath);
    if (!list) return false;
    Bytes kept;
    bool removed = false;
    for (const auto& line : linesOf(*list)) {
        if (lineNames(*list, line, hidden.name)) {
            removed = true;
            continue;
        }
        kept.insert(kept.end(), list->begin() + std::ptrdiff_t(line.first),
                    list->begin() + std::ptrdiff_t(line.second));
    }
    return !removed || writeList(hidden.listPath, kept);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void setFileFaultHook(FileFaultHook hook) { faultHook() = std::move(hook); }

bool fileExists(const std::string& path) { return exists(path); }

bool isHidden(const std::string& path) {
    if (!exists(path)) return false;
    const HiddenList hidden = hiddenListOf(path);
    const auto list = readList(hidden.listPath);
    return list && listsName(*list, hidden.name);
}

bool ordinaryFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !isHidden(path);
}

FileStatus setHidden(const std::string& path) {
    if (!exists(path)) return FileStatus::notFound;
    return listHidden(path) ? FileStatus::ok : FileStatus::failed;
}

FileStatus setNormal(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        unlistHidden(path);  // a mark left behind by a file deleted by hand
        return FileStatus::notFound;
    }
    // Only a regular file of the folder's own: what a link points to is another's file.
    bool writable = true;
    if (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
        writable = ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
    return unlistHidden(path) && writable ? FileStatus::ok : FileStatus::failed;
}

FileStatus deleteFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? FileStatus::notFound : FileStatus::failed;
    if (S_ISDIR(info.st_mode) || ::unlink(path.c_str()) != 0) return FileStatus::failed;
    unlistHidden(path);
    return FileStatus::ok;
}

double daysSince1899(int year, int month, int day, int hour, int minute, int second) {
    const qint64 days = QDate(1899, 12, 30).daysTo(QDate(year, month, day));
    return double(days) + double(hour * 3600 + minute * 60 + second) / 86400.0;
}

std::optional<double> modificationTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return daysOfEpochSeconds(info.st_mtim.tv_sec);
}

FileStatus setModificationTime(const std::string& path, double daysSince1899) {
    const double wholeDays = std::floor(daysSince1899);
    const int seconds = int(std::lround((daysSince1899 - wholeDays) * 86400.0));
    const QDate date = QDate(1899, 12, 30).addDays(qint64(wholeDays));
    const QDateTime time(date, QTime(0, 0).addSecs(seconds));
    if (!exists(path)) return FileStatus::notFound;
    const std::array<timespec, 2> times{timespec{0, UTIME_OMIT}, timespec{time_t(time.toSecsSinceEpoch()), 0}};
    if (faulted(FileStep::setTime, path) || ::utimensat(AT_FDCWD, path.c_str(), times.data(), AT_SYMLINK_NOFOLLOW) != 0)
        return FileStatus::failed;
    return FileStatus::ok;
}

std::optional<Bytes> readFile(const std::string& path, std::size_t maxBytes) {
    const Descriptor file(openRegular(path));
    if (file.fd < 0) return std::nullopt;
    return readUpTo(file.fd, path, maxBytes);
}

FileStatus replaceFile(const std::string& path, const Bytes& bytes, const Replacement& how) {
    struct stat old {};
    const bool hasOld = ::lstat(path.c_str(), &old) == 0;
    if (hasOld && S_ISDIR(old.st_mode)) return FileStatus::failed;
    const bool oldIsOurs = hasOld && S_ISREG(old.st_mode);
    // Renaming over a file needs only the folder's permission; a read-only file stays refused.
    if (oldIsOurs && !how.overReadOnly && ::access(path.c_str(), W_OK) != 0) return FileStatus::failed;

    // The old bytes to keep are read from whatever the path leads to, as any read would; a pipe
    // or a device holds none.
    Descriptor tail(-1);
    if (how.keepTail && hasOld) {
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            tail.fd = openRegular(path);
            if (tail.fd < 0) return FileStatus::failed;  // its bytes would be lost
        }
    }

    const std::string folder = folderOf(path);
    std::string newPath;
    Descriptor file(-1);
    for (int attempt = 0; attempt < 8 && file.fd < 0; ++attempt) {
        newPath = join(folder, newFileName(nameOf(path)));
        if (faulted(FileStep::open, path)) return FileStatus::failed;
        file.fd = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file.fd < 0 && errno != EEXIST) return FileStatus::failed;
    }
    if (file.fd < 0) return FileStatus::failed;

    const auto written = [&]() -> bool {
        if (oldIsOurs && !how.overReadOnly) ::fchmod(file.fd, old.st_mode & 07777);
        Bytes stamped;
        struct timespec created {};
        if (how.stamped) {
            struct stat info {};
            if (::fstat(file.fd, &info) != 0) return false;
            created = {info.st_mtim.tv_sec, 0};
            stamped = how.stamped(daysOfEpochSeconds(created.tv_sec));
        }
        const Bytes& content = how.stamped ? stamped : bytes;
        if (!writeAll(file.fd, path, content.data(), content.size())) return false;
        if (tail.fd >= 0 && !copyTail(tail.fd, file.fd, path, content.size())) return false;
        if (how.stamped) {
            // Writing may have moved the time on by a second; the file keeps the one it records.
            const std::array<timespec, 2> times{timespec{0, UTIME_OMIT}, created};
            if (faulted(FileStep::setTime, path) || ::futimens(file.fd, times.data()) != 0) return false;
        }
        if (faulted(FileStep::sync, path) || ::fsync(file.fd) != 0) return false;
        const int fd = file.fd;
        file.fd = -1;
        // A delayed write error can still surface here.
        if (faulted(FileStep::flush, path)) {
            ::close(fd);
            return false;
        }
        if (::close(fd) != 0) return false;
        return !faulted(FileStep::rename, path) && ::rename(newPath.c_str(), path.c_str()) == 0;
    }();
    if (!written) {
        if (file.fd >= 0) {
            ::close(file.fd);
            file.fd = -1;
        }
        ::unlink(newPath.c_str());
        return FileStatus::failed;
    }
    // The rename itself reaches the disk with the folder. It has happened either way: a failure
    // here changes nothing of what the folder now holds.
    const Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.fd >= 0) ::fsync(folderFd.fd);
    return FileStatus::ok;
}

void removeStrayReplacements(const std::string& folder, const std::vector<std::string>& fileNames) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stray;
    while (const dirent* entry = ::readdir(dir)) {
        if (isNewFileName(entry->d_name, fileNames)) stray.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stray) ::unlinkat(AT_FDCWD, join(folder, name).c_str(), 0);
}

FolderLock::FolderLock(const std::string& folder) : path_(join(folder, kLockName)) {
    if (faulted(FileStep::lock, path_)) return;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us may have removed the file as it let go: a lock on a file no
            // longer in the folder locks nothing.
            struct stat held {
            }, named{};
            if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that whoever waits on it finds it gone and starts over.
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace arvuri::platform
