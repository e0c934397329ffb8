// Windows-1252 through Qt's ICU converters.
#include "codepage.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace arvuri::platform {

namespace {
constexpr const char* kCodePage = "windows-1252";
}

std::vector<std::uint8_t> toWindows1252(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(text.size()));
    // The converter writes the control byte 0x1A for a missing character, which no one can read
    // back; so each character is converted alone and such a byte is written as '?'.
    QStringEncoder encoder(kCodePage);
    for (qsizetype i = 0; i < text.size();) {
        const QChar first = text.at(i);
        const qsizetype length = first.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = encoder(QStringView(text).mid(i, length));
        const bool missing = one.size() != 1 || (one.at(0) == '\x1A' && first != QChar(0x1A)) ||
                             first == QChar::ReplacementCharacter;
        bytes.push_back(missing ? std::uint8_t('?') : std::uint8_t(one.at(0)));
        i += length;
    }
    return bytes;
}

std::string fromWindows1252(std::span<const std::uint8_t> bytes) {
    QStringDecoder decoder(kCodePage);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return text.toStdString();
}

}  // namespace arvuri::platform
