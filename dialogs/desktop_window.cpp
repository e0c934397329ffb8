// The desktop side of the game's windows.
#include "desktop_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>

#include <xcb/xcb.h>

#include "dialog_context.h"

namespace arvuri::dialogs {

namespace {

// How long after a window was shown it is looked at, each wait after the last. A desktop's
// window manager takes a few seconds to start.
constexpr std::array<int, 6> kMappingChecksMs{250, 250, 500, 1000, 2000, 4000};

// Asks the X server again to map the window where Qt placed it: the first request, and the
// placing with it, went to a window manager that dropped them.
void mapAgain(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const qreal ratio = window.devicePixelRatioF();
    const QRect place = window.geometry();
    const std::array<std::uint32_t, 4> values{static_cast<std::uint32_t>(qRound(place.x() * ratio)),
                                              static_cast<std::uint32_t>(qRound(place.y() * ratio)),
                                              static_cast<std::uint32_t>(qRound(place.width() * ratio)),
                                              static_cast<std::uint32_t>(qRound(place.height() * ratio))};
    xcb_configure_window(connection, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    xcb_map_window(connection, id);
    xcb_flush(connection);
}

constexpr Qt::WindowStates kRefusedStates{Qt::WindowFullScreen | Qt::WindowMaximized};
constexpr QSize kUnlimited{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Watches a game window on the desktop: that it comes on screen, and that it keeps its size.
class MappingWatch : public QObject {
public:
    explicit MappingWatch(QWidget& window) : QObject(&window), window_(window), wayland_(onWayland()) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { check(); });
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (wayland_) keepSizeOnWayland(event->type());
        if (event->type() == QEvent::Show) {
            checks_ = 0;
            timer_.start(kMappingChecksMs[0]);
        } else if (event->type() == QEvent::WindowStateChange && (window_.windowState() & kRefusedStates)) {
            // The compositor gives the size back with the state; a size of ours before that
            // would break its maximised state.
            leavingState_ = wayland_;
            // Every game window has one size: made full screen or maximised by the window
            // manager's own keys or menu, it would stand in a corner of a bare screen. It is
            // put back at once.
            QMetaObject::invokeMethod(
                this, [this] { window_.setWindowState(window_.windowState() & ~kRefusedStates); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // A Wayland compositor's maximised or full-screen window must take the size it is given, and
    // Qt holds a window to its declared size: the compositor then ends the program for a
    // protocol error. So the compositor is told no limit, the window takes whatever size it is
    // given, and the size the game declared comes back at once, as the state does.
    void keepSizeOnWayland(QEvent::Type type) {
        // Qt writes the widget's limits on the native window at each change of them, a layout's
        // among others as it handles its request, just after this filter has seen that.
        liftLimit();
        if (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Resize)
            QMetaObject::invokeMethod(
                this, [this] { liftLimit(); }, Qt::QueuedConnection);
        const QSize kept = window_.maximumSize();
        if (type != QEvent::Resize || window_.minimumSize() != kept) return;
        if (window_.size() == kept) leavingState_ = false;
        if (!leavingState_ && window_.size() != kept) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const QSize size = window_.maximumSize();
                    if (!leavingState_ && !(window_.windowState() & kRefusedStates) && window_.minimumSize() == size &&
                        window_.size() != size)
                        window_.resize(size);
                },
                Qt::QueuedConnection);
        }
    }

    void liftLimit() {
        QWindow* handle = window_.windowHandle();
        if (handle && handle->maximumSize() != kUnlimited) handle->setMaximumSize(kUnlimited);
    }

    void check() {
        // A window hidden or minimised since is where the game or the player wants it.
        if (!window_.isVisible() || window_.isMinimized()) return;
        const QWindow* handle = window_.windowHandle();
        if (!handle || handle->isExposed()) return;
        mapAgain(window_);
        if (++checks_ < int(kMappingChecksMs.size())) timer_.start(kMappingChecksMs[checks_]);
    }

    QWidget& window_;
    const bool wayland_;
    bool leavingState_ = false;  // maximised or full screen, and asked to leave it
    QTimer timer_;
    int checks_ = 0;
};

}  // namespace

void watchMapping(QWidget& window) {
    static const char* const kWatched = "arvuriMappingWatched";
    if (window.property(kWatched).toBool()) return;
    window.setProperty(kWatched, true);
    new MappingWatch(window);
}

void dressAsDialog(QWidget& dialog, const DialogContext& context) {
    // The type is written on the native window: set before it exists, Qt's own choice replaces
    // it. Qt's dialog flag is not used: it makes a dialog without a parent transient for the
    // program's hidden leader window, which some window managers (mutter) reject as invalid and
    // then keep the dialog off the task bar.
    dialog.winId();
    dialog.setAttribute(Qt::WA_X11NetWmWindowTypeDialog);
    if (QWindow* handle = dialog.windowHandle()) {
        const bool boardShown = context.mainWindow && context.mainWindow->isVisible();
        handle->setTransientParent(boardShown ? context.mainWindow->windowHandle() : nullptr);
    }
    watchMapping(dialog);
}

void openDialog(QDialog* window, Opening opening, const DialogContext& context) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (opening == Opening::Modal) {
        window->exec();  // a modal window is given the keyboard as it opens
        giveKeyboardBack(context);
    } else {
        window->show();
        takeKeyboard(*window);
    }
}

void takeKeyboard(QWidget& window) {
    window.raise();
    window.activateWindow();
}

void giveKeyboardBack(const DialogContext& context) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->activateWindow();
    } else if (context.mainWindow && context.mainWindow->isVisible()) {
        context.mainWindow->activateWindow();
    }
}

}  // namespace arvuri::dialogs
