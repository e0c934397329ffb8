// The message dialog: one window reshaped per mode, created afresh for every message, with its
// answer kept in this module's messageAnswer.
#include "message_dialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

#include "assets/pictures.h"
#include "core/messages.h"
#include "desktop_window.h"
#include "dialog_looks.h"
#include "render/background_tiling.h"

namespace arvuri::dialogs {

namespace {

using render::twipsToPixels;

// Design places of the controls, in twips.
constexpr int kLabelLeft = 120, kLabelTop = 120, kLabelWidth = 3225, kLabelHeight = 855;
constexpr int kOkLeft = 120, kCancelLeft = 2040, kButtonTop = 1440, kButtonWidth = 1335, kButtonHeight = 375;
constexpr int kInputLeft = 120, kInputTop = 960, kInputWidth = 3255, kInputHeight = 360;
// Room left below the lowest control when a mode makes the window shorter.
constexpr int kBottomMargin = 400;
constexpr int kBelowMainTop = 1500;

// How long a notice may take to come on screen before the game goes on without waiting.
constexpr int kNoticeShowMs = 200;

// Ends an event loop when the window it watches paints itself for the first time.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QEventLoop& loop) : loop_(loop) {}
    bool seen() const { return seen_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            loop_.quit();  // the loop ends once this paint is done
        }
        return false;
    }

private:
    QEventLoop& loop_;
    bool seen_ = false;
};

// Shows a notice and returns once it is on screen, or after a short while at most. The caller
// blocks next (a tune plays) and a window paints only when the window system has exposed it;
// under a window manager that takes a round trip with the manager, which one pass of pending
// events does not wait for. Input stays queued meanwhile, as it does while the tune plays.
void showPainted(MsgFrm& form) {
    QEventLoop loop;
    FirstPaint watch(loop);
    form.installEventFilter(&watch);
    form.show();
    if (!watch.seen()) {
        QTimer::singleShot(kNoticeShowMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    form.removeEventFilter(&watch);
}

// The answer of the last dialog: written by the buttons and showMessage, read by showMessage.
std::string messageAnswer;
// The dialog that is loaded now, if any.
QPointer<MsgFrm> loaded;

}  // namespace

MsgFrm::MsgFrm(const DialogContext& context)
    : render::BackdropDialog(nullptr),
      msgLbl(new QLabel(this)),
      unloadBtn(new render::PictureButton(QStringLiteral("OK"), this)),
      cancelBtn(new render::PictureButton(QStringLiteral("Peruuta"), this)),
      inputTxt(new QLineEdit(QStringLiteral("0"), this)),
      Timer1(new QTimer(this)) {
    setWindowFlags(kDialogFlags);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Arvuri"));
    QIcon icon;
    icon.addFile(QString::fromLatin1(pictures::kMessageIcon32));
    icon.addFile(QString::fromLatin1(pictures::kMessageIcon16));
    setWindowIcon(icon);
    setFont(comicSans(12));
    setFixedSize(twipsToPixels(kMessageClientWidth), twipsToPixels(kMessageClientHeight));

    msgLbl->setObjectName(QStringLiteral("msgLbl"));
    dressGoldLabel(*msgLbl, comicSans(9.6));
    msgLbl->setWordWrap(true);  // fixed size: lines beyond its height are cut off
    msgLbl->setGeometry(twipsToPixels(kLabelLeft), twipsToPixels(kLabelTop), twipsToPixels(kLabelWidth),
                        twipsToPixels(kLabelHeight));

    // Created in tab order: "OK", "Peruuta", the name box.
    unloadBtn->setObjectName(QStringLiteral("unloadBtn"));
    unloadBtn->setFont(comicSans(9.6));
    unloadBtn->setGeometryTwips(kOkLeft, kButtonTop, kButtonWidth, kButtonHeight);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setFont(comicSans(9.6));
    cancelBtn->setGeometryTwips(kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    inputTxt->setObjectName(QStringLiteral("inputTxt"));
    inputTxt->setFont(comicSans(9.6));
    inputTxt->setMaxLength(10);
    // Enter does nothing in the box; a player who cannot see the dialog is told the way on.
    inputTxt->setAccessibleName(QStringLiteral("Nimi"));
    inputTxt->setAccessibleDescription(
        QStringLiteral("Enintään 10 merkkiä. Sarkain vie OK-painikkeeseen, joka hyväksyy nimen."));
    inputTxt->setGeometry(twipsToPixels(kInputLeft), twipsToPixels(kInputTop), twipsToPixels(kInputWidth),
                          twipsToPixels(kInputHeight));

    Timer1->setInterval(50);
    connect(unloadBtn, &QPushButton::clicked, this, [this] { unloadBtn_Click(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelBtn_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    Form_Load(context);
}

void MsgFrm::Form_Load(const DialogContext& context) {
    render::tileFormBackground(*this, context.tile);
    cancelBtn->setPicture(context.buttonFace);
    unloadBtn->setPicture(context.buttonFace);

    // Below the main window's top and centred on it, from its geometry even when it is hidden,
    // with this dialog's design height; the mode makes it shorter only afterwards.
    const double mainLeft = context.mainFrame.left() * double(kTwipsPerPixel);
    const double mainTop = context.mainFrame.top() * double(kTwipsPerPixel);
    const double mainWidth = context.mainFrame.width() * double(kTwipsPerPixel);
    double top = mainTop + kBelowMainTop;
    const double left = mainLeft + mainWidth / 2 - widthTwips() / 2.0;
    const QScreen* screen = QGuiApplication::screenAt(context.mainFrame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const double screenBottom = (screen->geometry().top() + screen->geometry().height()) * double(kTwipsPerPixel);
        if (top + heightTwips() > screenBottom) top = screenBottom - heightTwips();
    }
    move(twipsToPixels(left), twipsToPixels(top));
    dressAsDialog(*this, context);
}

void MsgFrm::setHeightTwips(int height) {
    heightTwips_ = height;
    setFixedSize(width(), twipsToPixels(height - kMessageNonClientHeight));
}

void MsgFrm::keyPressEvent(QKeyEvent* event) {
    // Neither button is the cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) return;
    render::BackdropDialog::keyPressEvent(event);
}

void MsgFrm::unloadBtn_Click() {
    messageAnswer = inputTxt->text().toStdString();
    close();
}

void MsgFrm::cancelBtn_Click() {
    messageAnswer = messages::kAnswerCancel;
    close();
}

void MsgFrm::Timer1_Timer() {
    Timer1->stop();
    inputTxt->setFocus();
}

std::string showMessage(const std::string& text, MessageMode mode, const DialogContext& context) {
    // Every call starts from the design layout in a dialog of its own; a notice still open
    // gives way (a modal dialog still open belongs to a caller further up and stays).
    if (loaded && !loaded->isModal()) closeMessage();
    MsgFrm* form = new MsgFrm(context);
    loaded = form;
    form->msgLbl->setText(labelText(text));

    switch (mode) {
    case MessageMode::message:
        form->cancelBtn->hide();
        form->inputTxt->hide();
        form->unloadBtn->moveTwips(kCancelLeft, kInputTop);
        form->setHeightTwips(kInputTop + kButtonHeight + kBottomMargin);
        form->unloadBtn->setFocus();
        form->exec();
        giveKeyboardBack(context);
        return "";
    case MessageMode::question:
        form->inputTxt->hide();
        form->cancelBtn->moveTwips(kCancelLeft, kInputTop);
        form->unloadBtn->moveTwips(kOkLeft, kInputTop);
        form->setHeightTwips(kInputTop + kButtonHeight + kBottomMargin);
        form->unloadBtn->setFocus();
        // A question closed by its title bar answers as "Peruuta" does: closing is never consent.
        messageAnswer = messages::kAnswerCancel;
        form->exec();
        giveKeyboardBack(context);
        return messageAnswer;
    case MessageMode::nameEntry:
        messageAnswer = "";
        form->cancelBtn->hide();
        form->inputTxt->setText(QString());
        form->unloadBtn->moveTwips(kCancelLeft, kButtonTop);
        form->unloadBtn->setFocus();
        form->Timer1->start();
        form->exec();
        giveKeyboardBack(context);
        return messageAnswer;
    case MessageMode::notice:
    default:
        form->unloadBtn->hide();
        form->cancelBtn->hide();
        form->inputTxt->hide();
        form->setHeightTwips(kLabelTop + kLabelHeight + kBottomMargin);
        // A notice has nothing to press: the keyboard stays with the board, and keys typed
        // while its tune plays wait for the next level.
        form->setAttribute(Qt::WA_ShowWithoutActivating);
        if (QWindow* handle = form->windowHandle()) handle->setFlag(Qt::WindowDoesNotAcceptFocus);
        showPainted(*form);
        return "";
    }
}

void closeMessage() {
    if (!loaded) return;
    MsgFrm* form = loaded;
    loaded = nullptr;
    form->close();
    delete form;
}

MsgFrm* currentMessage() { return loaded; }

}  // namespace arvuri::dialogs
