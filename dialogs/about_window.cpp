// The about window: fixed labels in gold, two pink links that open through the shell, and the
// desktop's system-information program found on the PATH.
#include "about_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

#include "arvuri/version.h"
#include "assets/pictures.h"
#include "core/messages.h"
#include "desktop_window.h"
#include "dialog_looks.h"
#include "message_dialog.h"
#include "platform/shell.h"
#include "render/background_tiling.h"
#include "render/looks.h"

namespace arvuri::dialogs {

namespace {

using render::twipsRect;
using render::twipsToPixels;

// The author's pages; the mail link's Tag is the bare address and gets its scheme when opened.
constexpr const char* kWebCaption = "www.example.org/arvuri";
constexpr const char* kWebAddress = "http://www.example.org/arvuri";
constexpr const char* kMailAddress = "arvuri@example.org";
constexpr const char* kMailToolTip = "Lähetä Sähköpostia!";
constexpr const char* kCredit = "Tehty pelaamisen ilosta. Hyvää peliä!";

// System-information programs of the Linux desktops, the most thorough first.
constexpr const char* kSysInfoPrograms[] = {"hardinfo", "gnome-system-monitor", "kinfocenter", "lshw-gtk"};

QPointer<FrmAbout> openWindow;

// A gold label of fixed size whose text wraps inside its box.
QLabel* goldLabel(QWidget* parent, const char* name, QRect place, double points) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    dressGoldLabel(*label, render::comicSans(points));
    label->setWordWrap(true);
    label->setGeometry(place);
    return label;
}

// A light pink, underlined link that takes the size of its text.
LinkLabel* linkLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new LinkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);  // a plain sans serif where that font is missing
    font.setPointSizeF(7.8);
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 192, 192));
    label->setPalette(palette);
    label->setCursor(render::handCursor());
    label->move(twipsToPixels(left), twipsToPixels(top));
    return label;
}

void setLinkText(LinkLabel& label, const QString& caption, const QString& toolTip, const QString& tag) {
    label.setText(caption);
    label.setToolTip(toolTip);
    label.Tag = tag;
    label.adjustSize();
}

}  // namespace

namespace {

// A link as a screen reader knows it: named by its text, pressed by its action. The press opens
// the link once the call has returned, so an error box it may bring up never holds the caller.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return link()->text();
        if (t == QAccessible::Description) return link()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QMetaObject::invokeMethod(
            link(),
            [l = link()] {
                if (l->mouseDown) l->mouseDown(Qt::LeftButton);
            },
            Qt::QueuedConnection);
    }
};

QAccessibleInterface* linkFactory(const QString&, QObject* object) {
    if (auto* link = dynamic_cast<LinkLabel*>(object)) return new LinkAccessible(link);
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Tab reaches the link; a click opens it without leaving a focus frame behind.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (mouseDown) mouseDown(event->button());
    QLabel::mousePressEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (mouseDown) mouseDown(Qt::LeftButton);
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A frame in the link's own colour, which stands out from the dark wood.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

FrmAbout::FrmAbout(const DialogContext& context, std::function<void()> formUnload)
    : render::BackdropDialog(nullptr), context_(context), formUnload_(std::move(formUnload)) {
    // A fixed dialog: a title bar with the close button only.
    setWindowFlags(kDialogFlags);
    setWindowIcon(render::appIcon());
    setFixedSize(twipsToPixels(kAboutClientWidth), twipsToPixels(kAboutClientHeight));

    // Created in tab order, which is also the stacking order: each link lies over the label
    // whose sentence it completes.
    cmdOK = new render::PictureButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(render::comicSans(8.4));
    cmdOK->setGeometryTwips(3000, 3000, 1260, 345);
    cmdOK->setDefault(true);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(twipsRect(120, 240, 432, 432));
    picIcon->setPixmap(render::appIcon().pixmap(picIcon->size()));

    cmdSysInfo = new render::PictureButton(QStringLiteral("&System info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setFont(render::comicSans(8.4));
    cmdSysInfo->setGeometryTwips(1320, 3000, 1365, 345);

    lblTitle = goldLabel(this, "lblTitle", twipsRect(840, 240, 3885, 480), 15.6);
    lblVersion = goldLabel(this, "lblVersion", twipsRect(840, 780, 3885, 225), 9.6);
    lblDescription = goldLabel(this, "lblDescription", twipsRect(840, 2640, 3555, 330), 8.4);
    lblDescription->setText(QString::fromUtf8(kCredit));
    Label1 = goldLabel(this, "Label1", twipsRect(840, 1440, 3525, 570), 8.4);
    Label1->setText(QStringLiteral("Parannusehdotukset voit lähettää osoitteeseen:"));
    Label2 = goldLabel(this, "Label2", twipsRect(840, 1200, 3285, 210), 8.4);
    lblAuthor = linkLabel(this, "lblAuthor", 1920, 1680);
    setLinkText(*lblAuthor, QString::fromLatin1(kMailAddress), QString::fromUtf8(kMailToolTip),
                QString::fromLatin1(kMailAddress));
    Label3 = goldLabel(this, "Label3", twipsRect(840, 2040, 3525, 330), 8.4);
    Label3->setText(QStringLiteral("Muita hyviä ohjelmia löydät osoitteesta:"));
    Label4 = linkLabel(this, "Label4", 840, 2280);
    setLinkText(*Label4, QString::fromLatin1(kWebCaption), QString::fromLatin1(kWebCaption),
                QString::fromLatin1(kWebAddress));

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    Label4->mouseDown = [this](Qt::MouseButton button) { Label4_MouseDown(button); };
    lblAuthor->mouseDown = [this](Qt::MouseButton button) { lblAuthor_MouseDown(button); };
    // Every way of closing ends in done(): "OK", Enter, Esc and the title bar all unload.
    connect(this, &QDialog::finished, this, [this] { Form_Unload(); });

    Form_Load();
    cmdOK->setFocus();

    // Centred on the main window, where the platform would put a window owned by it.
    if (context.mainFrame.isValid()) move(context.mainFrame.center() - rect().center());
    dressAsDialog(*this, context);  // once the window has its size and place
}

void FrmAbout::Form_Load() {
    const QString title = QString::fromLatin1(kApplicationTitle);
    setWindowTitle(QStringLiteral("Tietoja ") + title + QStringLiteral("sta"));
    lblVersion->setText(QStringLiteral("Versio ") + QString::fromLatin1(kVersionText));
    lblTitle->setText(title);
    cmdSysInfo->setPicture(context_.buttonFace);
    cmdOK->setPicture(context_.buttonFace);
    render::tileFormBackground(*this, context_.tile);
}

void FrmAbout::keyPressEvent(QKeyEvent* event) {
    // "OK" is the cancel button: Esc presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK->click();
        return;
    }
    render::BackdropDialog::keyPressEvent(event);
}

void FrmAbout::cmdOK_Click() { close(); }

void FrmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void FrmAbout::StartSysInfo() {
    for (const char* name : kSysInfoPrograms) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (program.isEmpty()) continue;
        // The first one found is the one started: one that cannot start ends here as well.
        if (!platform::startProgram(program).failed) return;
        break;
    }
    showMessage(messages::kSystemInfoUnavailable, MessageMode::message, context_);
}

void FrmAbout::Label4_MouseDown(Qt::MouseButton Button) {
    if (Button != Qt::LeftButton) return;
    openLink(Label4->Tag);
}

void FrmAbout::lblAuthor_MouseDown(Qt::MouseButton Button) {
    if (Button != Qt::LeftButton) return;
    openLink(QStringLiteral("mailto:") + lblAuthor->Tag);
}

void FrmAbout::openLink(const QString& target) {
    if (platform::shellOpen(target).failed)
        platform::errorMessageBox(this, QString::fromLatin1(kApplicationTitle),
                                  target + QStringLiteral(" käynnistys epäonnistui!"));
}

void FrmAbout::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (formUnload_) formUnload_();
}

void openAbout(const DialogContext& context, std::function<void()> formUnload, Opening opening) {
    auto* window = new FrmAbout(context, std::move(formUnload));
    openWindow = window;
    openDialog(window, opening, context);
}

FrmAbout* currentAbout() { return openWindow; }

}  // namespace arvuri::dialogs
