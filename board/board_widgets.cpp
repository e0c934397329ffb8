// Pattern buttons as drag sources and guess slots as drop targets.
#include "board_widgets.h"

#include <QAccessible>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "board_accessibility.h"
#include "core/game.h"

namespace arvuri::board {

int draggedPattern(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasFormat(kPatternMimeType)) return -1;
    const QByteArray data = mime->data(kPatternMimeType);
    if (data.size() != 1 || data[0] < '0' || data[0] > '7') return -1;
    return data[0] - '0';
}

PictureLabel::PictureLabel(QWidget* parent) : QWidget(parent) {}

void PictureLabel::setPicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    setFixedSize(picture.deviceIndependentSize().toSize());
    update();
}

void PictureLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

PatternButton::PatternButton(int code, QWidget* parent) : PictureLabel(parent), code_(code) {}

// A drag through a Wayland compositor takes the keyboard from the window, and weston gives it back
// to no window when the drag ends: the player's Enter would go nowhere until a click. A pattern
// is only ever dropped on the board's own slots, so there the drag stays within the window: the
// pressed button holds the pointer, which shows the dragged tile, and the slot under it when the
// button is let go takes the pattern.
static bool dragsWithinWindow() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void PatternButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (dragsWithinWindow()) {
        if (!draggingWithin_) {
            draggingWithin_ = true;
            QGuiApplication::setOverrideCursor(dragPicture_.isNull()
                                                   ? QCursor(Qt::DragCopyCursor)
                                                   : QCursor(dragPicture_, dragHotSpot_.x(), dragHotSpot_.y()));
        }
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(kPatternMimeType, QByteArray(1, char('0' + code_)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (!dragPicture_.isNull()) {
        drag->setPixmap(dragPicture_);
        drag->setHotSpot(dragHotSpot_);
    }
    drag->exec(Qt::CopyAction);
}

void PatternButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!draggingWithin_ || event->button() != Qt::LeftButton) return;
    draggingWithin_ = false;
    QGuiApplication::restoreOverrideCursor();
    QWidget* board = window();
    if (auto* slot = dynamic_cast<GuessSlot*>(board->childAt(board->mapFromGlobal(event->globalPosition().toPoint()))))
        slot->takeDrop(code_);
}

GuessSlot::GuessSlot(int index, QWidget* parent) : PictureLabel(parent), index_(index) {
    setAcceptDrops(true);
    // The row in play is played from the keyboard too; the window's own Enter checks it.
    setFocusPolicy(Qt::StrongFocus);
}

void GuessSlot::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool playKey = (key >= Qt::Key_1 && key <= Qt::Key_8) || key == Qt::Key_Up || key == Qt::Key_Down ||
                         key == Qt::Key_Left || key == Qt::Key_Right;
    if (playKey && onKey) {
        onKey(key);
    } else if (key == Qt::Key_T && event->modifiers() == Qt::NoModifier) {
        if (onStatus) onStatus();
    } else {
        PictureLabel::keyPressEvent(event);
    }
}

void GuessSlot::setPattern(int code, const QString& name) {
    if (code == pattern_ && name == patternName_) return;
    pattern_ = code;
    patternName_ = name;
    // Hidden slots have nothing to tell; a new round would otherwise report all 64.
    if (!isVisible()) return;
    QAccessibleValueChangeEvent event(this, slotValue(index_, std::max(code, 0)));
    QAccessible::updateAccessibility(&event);
}

void GuessSlot::setNews(const QString& news) {
    if (news == news_) return;
    news_ = news;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void GuessSlot::focusOutEvent(QFocusEvent* event) {
    // The window losing the keyboard for a moment (a notice, a menu) is not the player moving on.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) setNews(QString());
    PictureLabel::focusOutEvent(event);
}

namespace {
constexpr int kRingWidth = 3;
}

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FocusRing::surround(const QWidget* widget) {
    if (!widget) {
        hide();
        return;
    }
    setGeometry(widget->geometry().adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth));
    raise();
    show();
}

void FocusRing::paintEvent(QPaintEvent*) {
    // Black outside, where it meets the board: at least 5:1 against every level's colour and
    // the red the gradient runs to. A white line inside parts it from the slot's dark edge.
    // Only the ring is painted: the slot shows through the middle.
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::black);
    for (int inset = 0; inset < kRingWidth - 1; ++inset) painter.drawRect(edge.adjusted(inset, inset, -inset, -inset));
    painter.setPen(Qt::white);
    const int inner = kRingWidth - 1;
    painter.drawRect(edge.adjusted(inner, inner, -inner, -inner));
}

void GuessSlot::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    switch (event->button()) {
    case Qt::LeftButton: button = MouseButton::left; break;
    case Qt::RightButton: button = MouseButton::right; break;
    case Qt::MiddleButton: button = MouseButton::middle; break;
    default: return;
    }
    if (onMouseDown) onMouseDown(index_, button);
}

void GuessSlot::dragEnterEvent(QDragEnterEvent* event) {
    if (draggedPattern(event->mimeData()) >= 0) event->acceptProposedAction();
}

void GuessSlot::dragMoveEvent(QDragMoveEvent* event) {
    if (draggedPattern(event->mimeData()) >= 0) event->acceptProposedAction();
}

void GuessSlot::dropEvent(QDropEvent* event) {
    const int code = draggedPattern(event->mimeData());
    if (code < 0) return;
    event->acceptProposedAction();
    takeDrop(code);
}

void GuessSlot::takeDrop(int code) {
    // The game handles the drop once the drag has finished, so its click sound never holds
    // the drag open.
    QTimer::singleShot(0, this, [this, code] {
        if (onDrop && isEnabled() && isVisible()) onDrop(index_, code);
    });
}

}  // namespace arvuri::board
