// What a screen reader finds on the board beyond names: the guess slots as spin buttons whose
// value is their pattern, the counts and status values as text, "Äänet" as a check item, and
// short announcements of what changed away from the focus.
#pragma once

#include <QObject>
#include <QString>

namespace arvuri::board {

// A label whose accessible text is this property's value, not its caption: the counts beside a
// row show "2" and read "2 oikein".
inline constexpr const char* kSpokenTextProperty = "arvuriSpokenText";

// A slot's accessible value: its pattern code, offset by the slot's index so that no two slots
// share a value. A screen reader that skips a value equal to the last one it spoke, whichever
// object spoke it (Orca does), then speaks every step.
int slotValue(int index, int code);

// Installs the board's accessible interfaces; later calls do nothing.
void installAccessibility();

// Speaks a short text through the screen reader, wherever the focus is: a notification that
// shows for a moment. Nothing on screen changes.
class Announcer : public QObject {
public:
    explicit Announcer(QObject* parent);
    void announce(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace arvuri::board
