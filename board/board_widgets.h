// The board's small interactive pieces: pattern buttons that start a drag, and guess slots that
// take drops and clicks. They only report; the main window hands the events to the game.
#pragma once

#include <QPixmap>
#include <QWidget>

class QMimeData;

#include <functional>

namespace arvuri {
enum class MouseButton;  // core/game.h
}

namespace arvuri::board {

// The MIME type of a dragged pattern button: its code as one decimal digit.
inline constexpr const char* kPatternMimeType = "application/x-arvuri-pattern";

// A picture that sizes itself to its picture, as the board's small picture boxes do.
class PictureLabel : public QWidget {
public:
    explicit PictureLabel(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// One of the eight pattern buttons: pressing the left button on it starts a drag of its code.
class PatternButton : public PictureLabel {
public:
    PatternButton(int code, QWidget* parent);
    void setDragPicture(const QPixmap& picture, QPoint hotSpot) {
        dragPicture_ = picture;
        dragHotSpot_ = hotSpot;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int code_;
    QPixmap dragPicture_;
    QPoint dragHotSpot_;
    bool draggingWithin_ = false;
};

// One guess slot: reports a dropped pattern, mouse presses with the button pressed, and
// the keys of keyboard play. A key is the focus's, not this slot's: typed ahead while a sound
// plays, it belongs to whichever slot has the focus when it is handled.
class GuessSlot : public PictureLabel {
public:
    GuessSlot(int index, QWidget* parent);
    int index() const { return index_; }
    std::function<void(int index, int code)> onDrop;
    std::function<void(int index, MouseButton button)> onMouseDown;
    // A key of keyboard play: digits 1 to 8, Up and Down, Left and Right.
    std::function<void(int key)> onKey;
    // T asks for the pot, the points and the level.
    std::function<void()> onStatus;

    // The pattern the slot shows, as a screen reader reads it: its code (-1 for none) and name.
    // A change is reported to the screen reader as a new value.
    void setPattern(int code, const QString& name);
    int pattern() const { return pattern_; }
    const QString& patternName() const { return patternName_; }
    // What just happened on the board (a check's counts), read before the slot's own name when
    // the focus comes here; it is forgotten when the focus moves on.
    void setNews(const QString& news);
    const QString& news() const { return news_; }
    // A pattern let go on the slot: handled once the drag has finished, if the slot still takes it.
    void takeDrop(int code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int index_;
    int pattern_ = -1;
    QString patternName_;
    QString news_;
};

// The ring around the guess slot that has the keyboard's focus, drawn just outside the slot so
// its picture stays whole. It takes no mouse input.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent);
    // Stands around the widget, or hides when there is none.
    void surround(const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The pattern code a drag carries, or -1 when it carries none.
int draggedPattern(const QMimeData* mime);

}  // namespace arvuri::board
