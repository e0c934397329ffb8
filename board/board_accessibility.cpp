// The board's accessible interfaces, given to Qt through a factory. A screen reader speaks what
// changes on the object with the focus and little else; so a slot's pattern is its value, whose
// change it speaks at once, and news from elsewhere travels in the focused slot's name or in a
// notification.
#include "board_accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

#include "board_widgets.h"
#include "core/game.h"

namespace arvuri::board {

namespace {

// Read-only text over one string, for objects whose text a screen reader reads in full.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    virtual QString wholeText() const = 0;
    // Where the text stands on the screen: every character is given the whole of it, enough for a
    // screen reader's review of the screen to find the text in its place.
    virtual QRect textArea() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return wholeText().mid(startOffset, std::max(0, endOffset - startOffset));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        if (type == QAccessible::CharBoundary && offset > 0)
            return textAtOffset(offset - 1, type, startOffset, endOffset);
        *startOffset = *endOffset = -1;
        return {};
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        if (type == QAccessible::CharBoundary && offset + 1 < characterCount())
            return textAtOffset(offset + 1, type, startOffset, endOffset);
        *startOffset = *endOffset = -1;
        return {};
    }
    // Characters one by one; any larger unit is the whole text, which is one short phrase.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        const QString all = wholeText();
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset >= all.size()) {
                *startOffset = *endOffset = -1;
                return {};
            }
            *startOffset = offset;
            *endOffset = offset + 1;
            return all.mid(offset, 1);
        }
        *startOffset = 0;
        *endOffset = int(all.size());
        return all;
    }
    int characterCount() const override { return int(wholeText().size()); }
    QRect characterRect(int offset) const override {
        return offset >= 0 && offset < characterCount() ? textArea() : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override { return textArea().contains(point) ? 0 : -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

// A guess slot as a spin button: its text is the pattern's name, its value the pattern, and
// an assistive tool can step it or set it as the keys do.
class SlotAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public ReadOnlyText {
public:
    explicit SlotAccessible(GuessSlot* slot) : QAccessibleWidget(slot, QAccessible::SpinBox) {}
    GuessSlot* slot() const { return static_cast<GuessSlot*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = slot()->accessibleName();
            return slot()->news().isEmpty() ? name : slot()->news() + QLatin1Char(' ') + name;
        }
        if (t == QAccessible::Value) return slot()->patternName();
        return QAccessibleWidget::text(t);
    }

    QString wholeText() const override { return slot()->patternName(); }
    QRect textArea() const override { return rect(); }

    QVariant currentValue() const override { return slotValue(slot()->index(), std::max(slot()->pattern(), 0)); }
    void setCurrentValue(const QVariant& value) override {
        const int code = value.toInt() - slotValue(slot()->index(), 0);
        if (code < 0 || code >= kPatternCount) return;
        // Later, as a key would: the game's click sound must not hold the caller.
        QMetaObject::invokeMethod(
            slot(),
            [s = slot(), code] {
                if (s->onDrop && s->isEnabled()) s->onDrop(s->index(), code);
            },
            Qt::QueuedConnection);
    }
    QVariant maximumValue() const override { return slotValue(slot()->index(), kPatternCount - 1); }
    QVariant minimumValue() const override { return slotValue(slot()->index(), 0); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (slot()->isEnabled()) names << increaseAction() << decreaseAction();
        return names;
    }
    void doAction(const QString& name) override {
        const bool up = name == increaseAction();
        if (!up && name != decreaseAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QMetaObject::invokeMethod(
            slot(),
            [s = slot(), up] {
                if (s->onMouseDown && s->isEnabled())
                    s->onMouseDown(s->index(), up ? MouseButton::left : MouseButton::right);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == increaseAction()) return {QStringLiteral("Up")};
        if (name == decreaseAction()) return {QStringLiteral("Down")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// A label read by the text it stands for ("2 oikein") rather than its caption ("2").
class SpokenLabelAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit SpokenLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return wholeText();
        return QAccessibleWidget::text(t);
    }
    QString wholeText() const override { return widget()->property(kSpokenTextProperty).toString(); }
    QRect textArea() const override { return rect(); }
};

// A command of a menu. A checkable one is a check box that says whether it is on, and says so
// again when that changes.
class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(QAction* action) : QAccessibleObject(action) {}
    QAction* action() const { return static_cast<QAction*>(object()); }
    QMenu* menu() const {
        for (QObject* owner : action()->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) return menu;
        return nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QWindow* window() const override {
        QMenu* m = menu();
        return m ? m->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        if (action()->isSeparator()) return QAccessible::Separator;
        return action()->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QString(action()->text()).remove(QLatin1Char('&'));
        if (t == QAccessible::Accelerator) return action()->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    QRect rect() const override {
        QMenu* m = menu();
        if (!m || !m->isVisible()) return {};
        const QRect r = m->actionGeometry(action());
        return QRect(m->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QMenu* m = menu();
        if (action()->isCheckable()) {
            s.checkable = true;
            s.checked = action()->isChecked();
        }
        s.focusable = !action()->isSeparator();
        if (!action()->isEnabled()) s.disabled = true;
        if (!m || !m->isVisible() || !action()->isVisible()) s.invisible = true;
        if (m && m->activeAction() == action()) s.focused = s.hotTracked = true;
        return s;
    }

    QStringList actionNames() const override {
        if (action()->isSeparator() || !action()->isEnabled()) return {};
        if (action()->isCheckable()) return {pressAction(), toggleAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        // As a click would: the menu closes, then the command runs.
        if (QMenu* m = menu(); m && m->isVisible()) m->hide();
        action()->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A menu of the game: its items by their actions, whatever their role, so that the check item
// counts as one of its children (Qt's own menu counts menu items only).
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = menu()->actions();
        return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QString(menu()->title()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
};

// The announcer's notification: a text that appears and is spoken.
class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcer* announcer) : QAccessibleObject(announcer) {}
    Announcer* announcer() const { return static_cast<Announcer*>(object()); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(announcer()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? announcer()->text() : QString();
    }
    QAccessible::State state() const override { return {}; }
};

QAccessibleInterface* boardFactory(const QString&, QObject* object) {
    if (auto* slot = dynamic_cast<GuessSlot*>(object)) return new SlotAccessible(slot);
    if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AnnouncementAccessible(announcer);
    if (auto* label = qobject_cast<QLabel*>(object); label && label->property(kSpokenTextProperty).isValid())
        return new SpokenLabelAccessible(label);
    // The commands of a menu without submenus that holds a check item, and the menu itself.
    const auto gameMenu = [](const QMenu* menu) {
        const QList<QAction*> actions = menu->actions();
        return std::any_of(actions.begin(), actions.end(), [](const QAction* a) { return a->isCheckable(); }) &&
               std::none_of(actions.begin(), actions.end(), [](const QAction* a) { return a->menu() != nullptr; });
    };
    if (auto* menu = qobject_cast<QMenu*>(object); menu && gameMenu(menu)) return new MenuAccessible(menu);
    if (auto* action = qobject_cast<QAction*>(object)) {
        for (QObject* owner : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner); menu && gameMenu(menu)) return new MenuItemAccessible(action);
    }
    return nullptr;
}

}  // namespace

int slotValue(int index, int code) { return index * kPatternCount + code; }

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(boardFactory);
}

Announcer::Announcer(QObject* parent) : QObject(parent) {}

void Announcer::announce(const QString& text) {
    text_ = text;
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace arvuri::board
