// File services for the program's own files, on Qt's file classes. The hidden mark is the file
// attribute on Windows and the folder's ".hidden" list elsewhere.
#include "files.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace arvuri::platform {

namespace {

QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

#ifdef Q_OS_WIN

std::wstring nativePath(const std::string& path) { return QDir::toNativeSeparators(toQString(path)).toStdWString(); }

DWORD attributesOf(const std::string& path) { return GetFileAttributesW(nativePath(path).c_str()); }

FileStatus changeAttributes(const std::string& path, DWORD add, DWORD remove) {
    const DWORD old = attributesOf(path);
    if (old == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStatus::notFound
                                                                              : FileStatus::failed;
    }
    DWORD wanted = (old | add) & ~remove;
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(nativePath(path).c_str(), wanted) ? FileStatus::ok : FileStatus::failed;
}

#else

// The ".hidden" list of the file's folder, and the file's own name in it.
struct HiddenList {
    QString listPath;
    QString name;
};

HiddenList hiddenListOf(const std::string& path) {
    const QFileInfo info(toQString(path));
    return {QDir(info.absolutePath()).filePath(QStringLiteral(".hidden")), info.fileName()};
}

QStringList readNames(const QString& listPath) {
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList names;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) names.append(QString::fromUtf8(line));
    }
    return names;
}

// Rewrites the list in one step, so a failure never leaves it half written; an empty list is
// removed rather than left behind.
bool writeNames(const QString& listPath, const QStringList& names) {
    if (names.isEmpty()) return !QFile::exists(listPath) || QFile::remove(listPath);
    QSaveFile file(listPath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(names.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

bool listHidden(const std::string& path) {
    const HiddenList list = hiddenListOf(path);
    QStringList names = readNames(list.listPath);
    if (names.contains(list.name)) return true;
    names.append(list.name);
    return writeNames(list.listPath, names);
}

bool unlistHidden(const std::string& path) {
    const HiddenList list = hiddenListOf(path);
    QStringList names = readNames(list.listPath);
    if (names.removeAll(list.name) == 0) return true;
    return writeNames(list.listPath, names);
}

#endif

bool exists(const std::string& path) { return QFileInfo::exists(toQString(path)); }

}  // namespace

bool fileExists(const std::string& path) { return exists(path); }

bool isHidden(const std::string& path) {
#ifdef Q_OS_WIN
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
#else
    if (!exists(path)) return false;
    const HiddenList list = hiddenListOf(path);
    return readNames(list.listPath).contains(list.name);
#endif
}

bool ordinaryFileExists(const std::string& path) {
    const QFileInfo info(toQString(path));
    if (!info.exists() || !info.isFile()) return false;
#ifdef Q_OS_WIN
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
#else
    return !isHidden(path);
#endif
}

FileStatus setHidden(const std::string& path) {
#ifdef Q_OS_WIN
    return changeAttributes(path, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_NORMAL);
#else
    if (!exists(path)) return FileStatus::notFound;
    return listHidden(path) ? FileStatus::ok : FileStatus::failed;
#endif
}

FileStatus setNormal(const std::string& path) {
#ifdef Q_OS_WIN
    return changeAttributes(path, 0, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
#else
    if (!exists(path)) {
        unlistHidden(path);  // a mark left behind by a file deleted by hand
        return FileStatus::notFound;
    }
    QFile file(toQString(path));
    const bool writable = file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    return unlistHidden(path) && writable ? FileStatus::ok : FileStatus::failed;
#endif
}

FileStatus deleteFile(const std::string& path) {
    const QString name = toQString(path);
    const QFileInfo info(name);
    if (!info.exists() && !info.isSymLink()) return FileStatus::notFound;
    if (!QFile::remove(name)) return FileStatus::failed;
#ifndef Q_OS_WIN
    unlistHidden(path);
#endif
    return FileStatus::ok;
}

double daysSince1899(int year, int month, int day, int hour, int minute, int second) {
    const qint64 days = QDate(1899, 12, 30).daysTo(QDate(year, month, day));
    return double(days) + double(hour * 3600 + minute * 60 + second) / 86400.0;
}

std::optional<double> modificationTime(const std::string& path) {
    const QFileInfo info(toQString(path));
    if (!info.exists()) return std::nullopt;
    const QDateTime modified = info.lastModified().toLocalTime();
    const QDate date = modified.date();
    const QTime time = modified.time();
    return daysSince1899(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

FileStatus setModificationTime(const std::string& path, double daysSince1899) {
    const double wholeDays = std::floor(daysSince1899);
    const int seconds = int(std::lround((daysSince1899 - wholeDays) * 86400.0));
    const QDate date = QDate(1899, 12, 30).addDays(qint64(wholeDays));
    const QDateTime time(date, QTime(0, 0).addSecs(seconds));
    QFile file(toQString(path));
    if (!file.exists()) return FileStatus::notFound;
    // Changing the time needs the file open; appending opens it without touching its bytes.
    if (!file.open(QIODevice::Append) || !file.setFileTime(time, QFileDevice::FileModificationTime))
        return FileStatus::failed;
    return FileStatus::ok;
}

FileStatus createEmptyFile(const std::string& path) {
    QFile file(toQString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) ? FileStatus::ok : FileStatus::failed;
}

std::optional<Bytes> readFile(const std::string& path) {
    QFile file(toQString(path));
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return Bytes(data.begin(), data.end());
}

FileStatus writeAtStart(const std::string& path, const Bytes& bytes) {
    QFile file(toQString(path));
    // Read-write opens without truncating (write-only would empty the file) and creates it.
    if (!file.open(QIODevice::ReadWrite)) return FileStatus::failed;
    const qint64 size = qint64(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush())
        return FileStatus::failed;
    file.close();
    return file.error() == QFileDevice::NoError ? FileStatus::ok : FileStatus::failed;
}

FileStatus replaceFile(const std::string& path, const Bytes& bytes) {
    const QString name = toQString(path);
    const QFileInfo old(name);
    // Renaming over a file needs only the folder's permission; a read-only file stays refused.
    if (old.exists() && (!old.isFile() || !old.isWritable())) return FileStatus::failed;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return FileStatus::failed;
    const qint64 size = qint64(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return FileStatus::failed;
    }
    return file.commit() ? FileStatus::ok : FileStatus::failed;
}

}  // namespace arvuri::platform
