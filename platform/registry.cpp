// The registry: on Windows the real one through advapi32; elsewhere a stand-in that holds
// only where a system-information program lives.
#include "registry.h"

#if defined(Q_OS_WIN)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace arvuri::platform {

namespace {

// The root keys are the registry's own numbers, which it spells as sign-extended handles.
HKEY native(Hkey key) {
    switch (key) {
    case kHkeyClassesRoot: return HKEY_CLASSES_ROOT;
    case kHkeyCurrentUser: return HKEY_CURRENT_USER;
    case kHkeyLocalMachine: return HKEY_LOCAL_MACHINE;
    case kHkeyUsers: return HKEY_USERS;
    default: return reinterpret_cast<HKEY>(key);
    }
}

}  // namespace

// On failure *result is set to 0, so a caller never keeps a handle that was never opened; the
// status goes back as the system's own error code.
std::int32_t RegOpenKeyExA(Hkey root, const char* subKey, std::uint32_t options, std::uint32_t access, Hkey* result) {
    HKEY opened = nullptr;
    const LONG status = ::RegOpenKeyExA(native(root), subKey, options, access, &opened);
    if (result) *result = status == ERROR_SUCCESS ? reinterpret_cast<Hkey>(opened) : 0;
    return status;
}

std::int32_t RegQueryValueExA(Hkey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                              std::uint32_t* dataSize) {
    DWORD valueType = 0;
    // A null dataSize is passed on as null, not as a pointer to zero, so the system keeps its own
    // rule for that case; otherwise the size goes in and out through a DWORD copy.
    DWORD size = dataSize ? *dataSize : 0;
    const LONG status = ::RegQueryValueExA(native(key), valueName, nullptr, &valueType, data,
                                           dataSize ? &size : nullptr);
    // Type and size are written back whatever the status, so with kErrorMoreData the caller learns
    // how large a buffer the value needs.
    if (type) *type = valueType;
    if (dataSize) *dataSize = size;
    return status;
}

std::int32_t RegCloseKey(Hkey key) { return ::RegCloseKey(native(key)); }

}  // namespace arvuri::platform

#else

#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace arvuri::platform {

namespace {

constexpr const char* kSystemInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kSystemInfoValue = "PATH";
// System-information programs of the Linux desktops, the most thorough first.
constexpr const char* kSystemInfoPrograms[] = {"hardinfo", "gnome-system-monitor", "kinfocenter", "lshw-gtk"};

// Tests set these; while storedValues holds a list, values() returns it, and while
// systemInfoSearch is set, it replaces the search on PATH.
std::optional<std::vector<testing::StoredValue>> storedValues;
std::function<std::string()> systemInfoSearch;

struct OpenKey {
    Hkey root;
    std::string name;
};
// Each handle given out maps to the root and full key path it was opened as; nextKey starts at 1
// and only counts up, so 0 is never handed out and a closed handle is not reused.
std::map<Hkey, OpenKey> keysOpen;
Hkey nextKey = 1;

std::string searchSystemInfo() {
    for (const char* program : kSystemInfoPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty()) return path.toLocal8Bit().toStdString();
    }
    return {};
}

// Built anew on every call, so a program installed or removed while the game runs shows at the
// next query. The text keeps a trailing NUL: "/usr/bin/hardinfo" gives 18 bytes.
std::vector<testing::StoredValue> values() {
    if (storedValues) return *storedValues;
    const std::string program = systemInfoSearch ? systemInfoSearch() : searchSystemInfo();
    if (program.empty()) return {};
    std::vector<std::uint8_t> text(program.begin(), program.end());
    text.push_back(0);
    return {{kHkeyLocalMachine, kSystemInfoKey, kSystemInfoValue, kRegSz, text}};
}

// Relies on the four root constants being consecutive numbers.
bool isRoot(Hkey key) { return key >= kHkeyClassesRoot && key <= kHkeyUsers; }

// Key and value names are compared as the registry does, without regard to case.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A key exists when a value lies in it or anywhere below it.
bool keyExists(Hkey root, const std::string& name) {
    // For example, with a value in "SOFTWARE\Microsoft\Shared Tools\MSINFO", the name
    // "software\microsoft" exists because the character after its length is a backslash, but
    // "SOFTWARE\Micro" does not; an empty name exists when any value lies under the root.
    for (const auto& value : values()) {
        if (value.root != root) continue;
        if (name.empty() || sameName(value.keyName, name)) return true;
        if (value.keyName.size() > name.size() && value.keyName[name.size()] == '\\' &&
            sameName(value.keyName.substr(0, name.size()), name))
            return true;
    }
    return false;
}

}  // namespace

// An unknown parent gives kErrorInvalidHandle before a null result is checked, and a missing key
// is refused before a handle is taken, so failures use up no numbers. The options and access are
// not used.
std::int32_t RegOpenKeyExA(Hkey root, const char* subKey, std::uint32_t, std::uint32_t, Hkey* result) {
    if (result) *result = 0;
    OpenKey key;
    if (isRoot(root)) {
        key = {root, subKey ? subKey : ""};
    } else if (auto parent = keysOpen.find(root); parent != keysOpen.end()) {
        key = parent->second;
        if (subKey && *subKey) key.name = key.name.empty() ? subKey : key.name + '\\' + subKey;
    } else {
        return kErrorInvalidHandle;
    }
    if (!result) return kErrorInvalidParameter;
    if (!keyExists(key.root, key.name)) return kErrorFileNotFound;
    *result = nextKey++;
    keysOpen[*result] = key;
    return kErrorSuccess;
}

std::int32_t RegQueryValueExA(Hkey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                              std::uint32_t* dataSize) {
    const auto open = keysOpen.find(key);
    if (open == keysOpen.end()) return kErrorInvalidHandle;
    if (data && !dataSize) return kErrorInvalidParameter;
    const std::string name = valueName ? valueName : "";
    for (const auto& value : values()) {
        // Only a value lying in exactly this key matches; values in keys below it are not reached
        // through it.
        if (value.root != open->second.root || !sameName(value.keyName, open->second.name) ||
            !sameName(value.valueName, name))
            continue;
        if (type) *type = value.type;
        const auto size = static_cast<std::uint32_t>(value.data.size());
        // For example, an 18-byte value with a 10-byte buffer copies nothing, sets *dataSize to 18
        // and returns kErrorMoreData, so the caller can ask again with 18 bytes.
        if (data && *dataSize < size) {
            *dataSize = size;
            return kErrorMoreData;
        }
        if (data && size > 0) std::memcpy(data, value.data.data(), size);
        if (dataSize) *dataSize = size;
        return kErrorSuccess;
    }
    return kErrorFileNotFound;
}

std::int32_t RegCloseKey(Hkey key) {
    // Closing a root key succeeds and changes nothing; any other key must be open, so closing one
    // twice gives kErrorInvalidHandle.
    if (isRoot(key)) return kErrorSuccess;
    return keysOpen.erase(key) ? kErrorSuccess : kErrorInvalidHandle;
}

namespace testing {
void setStoredValues(std::optional<std::vector<StoredValue>> values) { storedValues = std::move(values); }
void setSystemInfoSearch(std::function<std::string()> search) { systemInfoSearch = std::move(search); }
// Lets tests check that every key they opened was closed.
int openKeys() { return static_cast<int>(keysOpen.size()); }
}  // namespace testing

}  // namespace arvuri::platform

#endif
