// Windows-1252 by its own table: only the 32 bytes from 80 to 9F differ from Latin-1. Qt's
// ICU converter would do the same, but opening it loads and maps ICU's converter data, which
// costs the start-up a megabyte and some milliseconds for the ten names of the hall of fame.
#include "codepage.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace arvuri::platform {

namespace {

// The characters of the bytes 80 to 9F. The five bytes the code page leaves undefined stand for
// the control characters of the same number, so that every byte reads back as itself.
constexpr char16_t kBytes80To9F[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char16_t characterOf(std::uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? kBytes80To9F[byte - 0x80] : byte; }

// The byte of a character, or '?' when the code page lacks it, as Windows' own conversion
// writes it.
std::uint8_t byteOf(char16_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<std::uint8_t>(character);
    const auto* found = std::find(std::begin(kBytes80To9F), std::end(kBytes80To9F), character);
    return found == std::end(kBytes80To9F) ? std::uint8_t('?')
                                           : static_cast<std::uint8_t>(0x80 + (found - std::begin(kBytes80To9F)));
}

}  // namespace

std::vector<std::uint8_t> toWindows1252(const std::string& utf8) {
    // Qt reads the UTF-8: a leading byte-order mark is dropped, and a malformed sequence becomes
    // the replacement character, which the code page lacks.
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        // A character beyond the basic plane takes two UTF-16 units and becomes one '?'.
        if (character.isHighSurrogate() && i + 1 < text.size()) ++i;
        bytes.push_back(byteOf(character.unicode()));
    }
    return bytes;
}

std::string fromWindows1252(std::span<const std::uint8_t> bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const std::uint8_t byte : bytes) text.append(QChar(characterOf(byte)));
    return text.toStdString();
}

}  // namespace arvuri::platform
