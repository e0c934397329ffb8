// The shared looks of the game's windows.
#include "looks.h"

#include <QGuiApplication>

#include "assets/pictures.h"
#include "platform/device_context.h"

namespace arvuri::render {

QFont comicSans(double pointSize, bool bold) {
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QRect twipsRect(int left, int top, int width, int height) {
    using platform::twipsToPixels;
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

QImage loadSharperImage(const QString& path) {
    QString twin = path;
    twin.insert(twin.lastIndexOf(u'.'), QStringLiteral("@2x"));
    QImage image(twin);
    if (!image.isNull()) image.setDevicePixelRatio(2.0);
    return image;
}

QPixmap loadPicture(const char* path) {
    const QString file = QString::fromLatin1(path);
    if (qApp->devicePixelRatio() > 1.0) {
        const QImage sharper = loadSharperImage(file);
        if (!sharper.isNull()) return QPixmap::fromImage(sharper);
    }
    return QPixmap(file);
}

QCursor handCursor() {
    return QCursor(loadPicture(pictures::kHandCursor), pictures::kHandCursorHotSpotX, pictures::kHandCursorHotSpotY);
}

QIcon appIcon() {
    QIcon icon;
    for (const char* path : pictures::kAppIcons) icon.addFile(QString::fromLatin1(path));
    return icon;
}

}  // namespace arvuri::render
