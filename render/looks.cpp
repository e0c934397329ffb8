// The shared looks of the game's windows.
#include "looks.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "assets/pictures.h"

namespace arvuri::render {

QFont comicSans(double pointSize, bool bold) {
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QColor toQColor(Colour colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

int twipsToPixels(double twips) { return static_cast<int>(roundHalfEven(twips / kTwipsPerPixel)); }

QRect twipsRect(int left, int top, int width, int height) {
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

namespace {

// The program's icon, read from its files whenever a size is asked for and never kept: the
// window system takes its own copy of every size once, and six decoded sizes up to 256 pixels
// would otherwise stay in memory for the program's life. It picks and scales its sizes as Qt's
// own icons of files do.
class AppIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // An image, not a pixmap loaded from the file, which Qt would keep in its pixmap cache.
        QImage image(QString::fromLatin1(pictures::appIcon(bestSize(size))));
        if (image.width() > size.width() || image.height() > size.height())
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap picture = QPixmap::fromImage(std::move(image));
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QSize size = rect.size() * painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int best = bestSize(size);
        return best > size.width() || best > size.height() ? QSize(best, best).scaled(size, Qt::KeepAspectRatio)
                                                           : QSize(best, best);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (int size : pictures::kAppIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine* clone() const override { return new AppIconEngine; }

private:
    // The smallest size that covers the one asked for, or else the largest.
    static int bestSize(QSize wanted) {
        for (int size : pictures::kAppIconSizes) {
            if (size * size >= wanted.width() * wanted.height()) return size;
        }
        return pictures::kAppIconSizes[pictures::kAppIconCount - 1];
    }
};

}  // namespace

QIcon appIcon() { return QIcon(new AppIconEngine); }

}  // namespace arvuri::render
