// The registry calls the about window needs, in the manner of the Windows registry: open a key,
// read a value with its type and size, close the key. On Windows they are the real registry;
// elsewhere a stand-in answers where the system-information program is.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace arvuri::platform {

// A key: one of the root keys below, or a key opened by RegOpenKeyExA (never 0).
using Hkey = std::uintptr_t;
inline constexpr Hkey kHkeyClassesRoot = 0x80000000;
inline constexpr Hkey kHkeyCurrentUser = 0x80000001;
inline constexpr Hkey kHkeyLocalMachine = 0x80000002;
inline constexpr Hkey kHkeyUsers = 0x80000003;

// Results, as the registry gives them.
inline constexpr std::int32_t kErrorSuccess = 0;
inline constexpr std::int32_t kErrorFileNotFound = 2;   // no such key or value
inline constexpr std::int32_t kErrorInvalidHandle = 6;  // the key is not open
inline constexpr std::int32_t kErrorInvalidParameter = 87;
inline constexpr std::int32_t kErrorMoreData = 234;  // the buffer is too small; the size says how much is needed

// Value types.
inline constexpr std::uint32_t kRegSz = 1;     // text, normally ending in a NUL
inline constexpr std::uint32_t kRegDword = 4;  // 32-bit number, low byte first

// Opens the key subKey (a path with backslashes, as "SOFTWARE\\Microsoft") under root, which is
// a root key or an open key. On success *result is the open key, to be closed by RegCloseKey.
std::int32_t RegOpenKeyExA(Hkey root, const char* subKey, std::uint32_t options, std::uint32_t access, Hkey* result);
// Reads the value valueName of an open key. *type receives its type (when type is given). With
// data, *dataSize is the buffer's size on the way in and the value's size on the way out; a
// value larger than the buffer gives kErrorMoreData and its size. Without data, only the size
// is told. Names are matched without regard to case.
std::int32_t RegQueryValueExA(Hkey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                              std::uint32_t* dataSize);
// Closes a key opened by RegOpenKeyExA.
std::int32_t RegCloseKey(Hkey key);

#if !defined(Q_OS_WIN)
// The stand-in holds one value: "PATH" of HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared
// Tools\MSINFO, the full path of a system-information program found on this machine, as text.
// With no such program the key does not exist.
namespace testing {
struct StoredValue {
    Hkey root;
    std::string keyName;
    std::string valueName;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};
// Replaces what the stand-in holds; nullopt brings back its own answer.
void setStoredValues(std::optional<std::vector<StoredValue>> values);
// Replaces the search for a system-information program (it returns the program's path, or ""
// when there is none); an empty function brings back the search on PATH.
void setSystemInfoSearch(std::function<std::string()> search);
// How many keys are open now.
int openKeys();
}  // namespace testing
#endif

}  // namespace arvuri::platform
