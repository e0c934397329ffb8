// The about window: fixed labels in gold, two pink links that open through the shell, and the
// system-information program found through the registry.
#include "about_window.h"

#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "arvuri/version.h"
#include "assets/pictures.h"
#include "core/messages.h"
#include "desktop_window.h"
#include "dialog_looks.h"
#include "message_dialog.h"
#include "platform/device_context.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "render/looks.h"

namespace arvuri::dialogs {

namespace {

using platform::twipsToPixels;
using render::twipsRect;

// The author's pages; the mail link's Tag is the bare address and gets its scheme when opened.
constexpr const char* kWebCaption = "www.example.org/arvuri";
constexpr const char* kWebAddress = "http://www.example.org/arvuri";
constexpr const char* kMailAddress = "arvuri@example.org";
constexpr const char* kMailToolTip = "Lähetä Sähköpostia!";
constexpr const char* kCredit = "Tehty pelaamisen ilosta. Hyvää peliä!";

// Where the system-information program is registered: its full path, or failing that the folder
// that holds MSINFO32.EXE.
constexpr const char* kSysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kSysInfoValue = "PATH";
constexpr const char* kSysInfoFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kSysInfoFolderValue = "MSINFO";
constexpr const char* kSysInfoProgram = "MSINFO32.EXE";

// Query value, set value, create subkey, enumerate subkeys, notify, create link, read control.
constexpr std::uint32_t kKeyAccess = 0x2003F;
constexpr std::uint32_t kValueBufferSize = 1024;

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

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (mouseDown) mouseDown(event->button());
    QLabel::mousePressEvent(event);
}

FrmAbout::FrmAbout(const DialogContext& context, std::function<void()> formUnload)
    : render::PersistentForm(nullptr), context_(context), formUnload_(std::move(formUnload)) {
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
    tileWithWood(*this, context_.tile);
}

void FrmAbout::keyPressEvent(QKeyEvent* event) {
    // "OK" is the cancel button: Esc presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK->click();
        return;
    }
    render::PersistentForm::keyPressEvent(event);
}

void FrmAbout::cmdOK_Click() { close(); }

void FrmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void FrmAbout::StartSysInfo() {
    QString path;
    bool found = GetKeyValue(platform::kHkeyLocalMachine, QString::fromLatin1(kSysInfoKey),
                             QString::fromLatin1(kSysInfoValue), path);
    if (!found && GetKeyValue(platform::kHkeyLocalMachine, QString::fromLatin1(kSysInfoFolderKey),
                              QString::fromLatin1(kSysInfoFolderValue), path)) {
        // Only a folder is registered: the program must stand in it under its own name.
        const QString program = QDir(path).filePath(QString::fromLatin1(kSysInfoProgram));
        found = !path.isEmpty() && platform::ordinaryFileExists(program.toStdString());
        if (found) path = QDir::toNativeSeparators(program);
    }
    // The registered path is taken as it is: one that cannot be started ends here as well.
    if (found && !platform::startProgram(path).failed) return;
    showMessage(messages::kSystemInfoUnavailable, messages::kMessage, context_);
}

bool FrmAbout::GetKeyValue(platform::Hkey KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    platform::Hkey hKey = 0;
    auto fail = [&] {
        KeyVal.clear();
        if (hKey) platform::RegCloseKey(hKey);
        return false;
    };
    if (platform::RegOpenKeyExA(KeyRoot, KeyName.toLocal8Bit().constData(), 0, kKeyAccess, &hKey) !=
        platform::kErrorSuccess)
        return fail();

    QByteArray buffer(kValueBufferSize, '\0');
    std::uint32_t size = kValueBufferSize;
    std::uint32_t type = 0;
    if (platform::RegQueryValueExA(hKey, SubKeyRef.toLocal8Bit().constData(), &type,
                                   reinterpret_cast<std::uint8_t*>(buffer.data()), &size) != platform::kErrorSuccess)
        return fail();

    // A string usually ends in a NUL that is no part of it; one stored without keeps all its
    // bytes. An empty value has no last byte to look at.
    QByteArray text = buffer.left(size);
    if (size > 0 && text.endsWith('\0')) text.chop(1);

    if (type == platform::kRegSz) {
        KeyVal = QString::fromLocal8Bit(text);
    } else if (type == platform::kRegDword) {
        KeyVal = QStringLiteral("&h");
        for (std::uint32_t i = size; i > 0; --i)
            KeyVal += QString::number(static_cast<std::uint8_t>(buffer[i - 1]), 16).toUpper();
    }
    platform::RegCloseKey(hKey);
    return true;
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
