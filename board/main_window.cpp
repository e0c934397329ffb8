// mainFrm: the board's widgets at their design places, the menus, and the mirror of the game's
// board data onto them.
#include "main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

#include "assets/pictures.h"
#include "board_accessibility.h"
#include "board_widgets.h"
#include "commands/commands.h"
#include "core/layout.h"
#include "dialogs/about_window.h"
#include "dialogs/desktop_window.h"
#include "dialogs/top10_window.h"
#include "qt_host.h"
#include "render/backdrop.h"
#include "render/background_tiling.h"
#include "render/gradient_fill.h"
#include "render/looks.h"
#include "render/picture_button.h"

namespace arvuri::board {

namespace {

using render::comicSans;
using render::loadPicture;
using render::twipsRect;

int px(double twips) { return render::twipsToPixels(twips); }

// A twip measure rounded to a whole number.
std::int32_t roundTwips(double twips) { return static_cast<std::int32_t>(roundHalfEven(twips)); }

static_assert(std::size(pictures::kPatterns) == kPatternCount, "a picture for every pattern code");

// The patterns as a screen reader names them, by code.
const QString kPatternNames[kPatternCount] = {
    QStringLiteral("kello"),     QStringLiteral("avain"), QStringLiteral("surullinen naama"),
    QStringLiteral("hymynaama"), QStringLiteral("sydän"), QStringLiteral("pata"),
    QStringLiteral("risti"),     QStringLiteral("ruutu"),
};

QString pictureName(std::int16_t picture) {
    if (picture >= 0 && picture < kPatternCount) return kPatternNames[picture];
    return picture == kCoverPicture ? QStringLiteral("piilossa") : QStringLiteral("tyhjä");
}

void describe(QWidget* control, const QString& name, const QString& description) {
    if (control->accessibleName() != name) control->setAccessibleName(name);
    if (control->accessibleDescription() != description) control->setAccessibleDescription(description);
}

// Every level's gradient runs down to pure red.
constexpr Colour kGradientEndColour = 0x0000FF;

// A colour given as 0x00BBGGRR.
QColor colourRef(std::uint32_t colour) { return render::toQColor(colour); }

QLabel* makeLabel(QWidget* parent, const QString& caption, QRect geometry, double points, QColor colour,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(comicSans(points));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;  // labels paint no background of their own, so the wood and gradient show
}

}  // namespace

MainFrm::MainFrm(const QString& programFolder, const QString& dataFolder, QWidget* parent)
    // A fixed size: minimise and close, no maximise.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      programFolder_(programFolder.isEmpty() ? QApplication::applicationDirPath() : programFolder),
      store_((dataFolder.isEmpty() ? programFolder_ : dataFolder).toStdString()),
      host_(std::make_unique<QtHost>(*this)),
      game_(std::make_unique<Game>(*host_, store_)) {
    endProgram = [] { QCoreApplication::exit(0); };
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(QStringLiteral("Arvuri"));
    setFont(comicSans(8.4));

    for (int code = 0; code < kPatternCount; ++code) {
        patternPictures_[code] = loadPicture(pictures::pattern(code));
    }
    coverPicture_ = loadPicture(pictures::kCover);
    buttonFace_ = QImage(QString::fromLatin1(pictures::kButtonFace));

    installAccessibility();
    announcer_ = new Announcer(this);
    buildMenus();
    buildBoard();
    describeControls();
    // The window keeps exactly the size of its board; the player cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { handle([this] { game_->Timer1_Timer(); }); });
    mirror();
    // Centred at its design size before start-up, so dialogs shown before the board appears are
    // placed by it, and the rows grow downwards from there.
    centreOnScreen();
    dialogs::watchMapping(*this);
}

MainFrm::~MainFrm() = default;

QPixmap MainFrm::pictureOf(std::int16_t picture) const {
    if (picture >= 0 && picture < kPatternCount) return patternPictures_[picture];
    if (picture == kCoverPicture) return coverPicture_;
    return {};
}

void MainFrm::buildMenus() {
    QMenu* peli = menuBar()->addMenu(QStringLiteral("&Peli"));
    uuspeli = peli->addAction(QStringLiteral("&Uusi Peli"));
    uuspeli->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    mnuStop = peli->addAction(QStringLiteral("&Pysäytä"));
    mnuStop->setShortcut(QKeySequence(Qt::Key_F12));
    peli->addSeparator();
    MnuTalleta = peli->addAction(QStringLiteral("T&allenna Peli Ja Poistu"));
    mnuLataa = peli->addAction(QStringLiteral("&Lataa Peli"));
    peli->addSeparator();
    Mnuaanet = peli->addAction(QStringLiteral("&Äänet"));
    Mnuaanet->setCheckable(true);
    peli->addSeparator();
    top10 = peli->addAction(QStringLiteral("&Top 10 Tulokset..."));
    peli->addSeparator();
    poistu = peli->addAction(QStringLiteral("P&oistu"));
    poistu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu* ohje = menuBar()->addMenu(QStringLiteral("&Ohje"));
    mnuOhje = ohje->addAction(QStringLiteral("&Näytä LUEMINUT.TXT"));
    mnuOhje->setShortcut(QKeySequence(Qt::Key_F1));
    about = ohje->addAction(QStringLiteral("&Tietoja Arvurista..."));

    // A command runs once the call that chose it has returned: a screen reader's press on an
    // item that opens a modal dialog would otherwise wait for that dialog to close.
    const auto command = [this](QAction* item, void (*click)(Game&)) {
        connect(
            item, &QAction::triggered, this,
            [this, item, click] {
                handleInput([this, item, click]() -> std::function<void()> {
                    if (!takesInput(item)) return {};
                    return [this, click] { click(*game_); };
                });
            },
            Qt::QueuedConnection);
    };
    command(uuspeli, [](Game& game) { game.uuspeli_Click(); });
    command(mnuStop, mnuStop_Click);
    command(MnuTalleta, MnuTalleta_Click);
    command(mnuLataa, mnuLataa_Click);
    // The check mark is toggled by the game, not by the menu itself.
    command(Mnuaanet, Mnuaanet_Click);
    connect(Mnuaanet, &QAction::toggled, this, [this] {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(Mnuaanet, changed);
        QAccessible::updateAccessibility(&event);
    });
    command(top10, [](Game& game) { game.top10_Click(); });
    command(poistu, poistu_Click);
    command(mnuOhje, mnuOhje_Click);
    command(about, about_Click);
}

void MainFrm::buildBoard() {
    central_ = new QWidget(this);
    central_->setObjectName(QStringLiteral("board"));
    central_->setAutoFillBackground(true);
    QPalette palette = central_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    central_->setPalette(palette);
    setCentralWidget(central_);

    // Widgets created later lie in front, so the back of the board comes first.
    picTausta = new render::Panel(central_, colourRef(0xC0FFC0));
    picTausta->setObjectName(QStringLiteral("picTausta"));
    picTausta->setGeometryTwips(0, 0, layout::kBackgroundWidth, layout::kBackgroundHeight);
    for (int row = 0; row < kRowCount; ++row) {
        const int top = layout::rowTop(row);
        arvausLbl[row] = makeLabel(picTausta, QString::fromStdString(game_->board.arvausLbl[row].caption),
                                   twipsRect(120, top, 1215, layout::kRowCaptionHeight), 12, Qt::black);
        eiKohdallaLbl[row] = makeLabel(picTausta, QString(), twipsRect(layout::kWrongPlaceLeft, top, 375, 375), 12,
                                       Qt::black, Qt::AlignHCenter | Qt::AlignTop);
        oikeatLbl[row] = makeLabel(picTausta, QString(), twipsRect(layout::kRightPlaceLeft, top, 375, 375), 12,
                                   Qt::black, Qt::AlignHCenter | Qt::AlignTop);
        // Read by what they count ("2 oikein"), not by the bare digit.
        oikeatLbl[row]->setProperty(kSpokenTextProperty, QString());
        eiKohdallaLbl[row]->setProperty(kSpokenTextProperty, QString());
    }

    for (int k = 0; k < kSlotsPerRow; ++k) {
        vastausPic[k] = new PictureLabel(central_);
        vastausPic[k]->move(px(layout::columnLeft(k)), px(layout::kTopLineTop));
    }
    for (int i = 0; i < kSlotCount; ++i) {
        const int row = i / kSlotsPerRow, column = i % kSlotsPerRow;
        auto* slot = new GuessSlot(i, central_);
        slot->move(px(layout::columnLeft(column)), px(layout::rowTop(row)));
        // The mouse's input is for the slot under the pointer; the slots never move.
        slot->onDrop = [this, slot](int index, int code) {
            handleInput([this, slot, index, code]() -> std::function<void()> {
                if (!takesInput(slot)) return {};
                return [this, index, code] { game_->arvausPic_DragDrop(index, code); };
            });
        };
        slot->onMouseDown = [this, slot](int index, MouseButton button) {
            handleInput([this, slot, index, button]() -> std::function<void()> {
                if (!takesInput(slot)) return {};
                return [this, index, button] { game_->arvausPic_MouseDown(index, button); };
            });
        };
        slot->onKey = [this](int key) { handleInput(slotKey(key)); };
        slot->onStatus = [this] { announcer_->announce(statusText()); };
        slot->setAccessibleName(QStringLiteral("Arvaus %1, paikka %2").arg(row + 1).arg(column + 1));
        slot->setAccessibleDescription(
            QStringLiteral("Nuolet ylös ja alas tai numerot 1–8 vaihtavat kuvion, vasen ja oikea siirtävät, "
                           "Enter tarkistaa rivin, T kertoo potin, pisteet ja tason."));
        arvausPic[i] = slot;
    }

    buildStatusPanel(central_);

    // Keyboard play: a ring around the slot with the focus, wherever the focus goes.
    focusRing_ = new FocusRing(central_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const auto* slot = dynamic_cast<const GuessSlot*>(now); slot && slot->window() == this)
            lastColumn_ = slot->index() % kSlotsPerRow;
    });
    // The ring is the connection's context, so focus changes while the window is torn down find
    // neither.
    connect(qApp, &QApplication::focusChanged, focusRing_, [ring = focusRing_](QWidget*, QWidget* now) {
        const auto* slot = dynamic_cast<const GuessSlot*>(now);
        ring->surround(slot && slot->parentWidget() == ring->parentWidget() ? slot : nullptr);
    });

    picTausta2 = QImage(QString::fromLatin1(pictures::kWoodTile));

    wrongPlacePic = new PictureLabel(central_);
    wrongPlacePic->move(px(layout::kWrongPlaceLeft), px(layout::kTopLineTop));
    wrongPlacePic->setPicture(loadPicture(pictures::kWrongPlace));
    wrongPlacePic->setToolTip(QStringLiteral("Oikein, Mutta Väärässä Kohtaa"));
    rightPlacePic = new PictureLabel(central_);
    rightPlacePic->move(px(layout::kRightPlaceLeft), px(layout::kTopLineTop));
    rightPlacePic->setPicture(loadPicture(pictures::kRightPlace));
    rightPlacePic->setToolTip(QStringLiteral("Oikein"));
}

void MainFrm::buildStatusPanel(QWidget* central) {
    picStatus = new render::Panel(central);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    picStatus->setGeometryTwips(0, layout::kStatusPanelDesignTop, layout::kStatusPanelWidth,
                                layout::kStatusPanelHeight);

    const QColor gold = colourRef(render::kGold);
    pisteetLbl = makeLabel(picStatus, QString(), twipsRect(2400, 480, 975, 375), 12, gold);
    TasoLbl = makeLabel(picStatus, QString(), twipsRect(3960, 480, 495, 375), 12, gold);
    pottiLbl = makeLabel(picStatus, QString(), twipsRect(720, 480, 735, 375), 12, gold);
    vaihtoehdotLbl = makeLabel(picStatus, QStringLiteral("Vaihtoehdot:"), twipsRect(120, 120, 1455, 375), 12, gold);
    vaihtoehdotLbl->hide();
    makeLabel(picStatus, QStringLiteral("Taso:"), twipsRect(3360, 480, 735, 375), 12, colourRef(0x40BBDD));
    makeLabel(picStatus, QStringLiteral("Pisteet:"), twipsRect(1560, 480, 855, 375), 12, gold);
    makeLabel(picStatus, QStringLiteral("Potti:"), twipsRect(120, 480, 735, 375), 12, gold);

    const QPixmap dragPicture = loadPicture(pictures::kDragTile);
    const QCursor hand = render::handCursor();
    for (int code = 0; code < kPatternCount; ++code) {
        auto* button = new PatternButton(code, picStatus);
        button->move(px(layout::patternButtonLeft(code)), px(layout::kPatternButtonTop));
        button->setPicture(patternPictures_[code]);
        button->setDragPicture(dragPicture, QPoint(pictures::kDragTileHotSpotX, pictures::kDragTileHotSpotY));
        button->setCursor(hand);
        button->setToolTip(QStringLiteral("Raahaa arvauspainikkeen päälle"));
        kuviotPic[code] = button;
    }

    auto* check = new render::PictureButton(QStringLiteral("Tarkista Arvaus "), picStatus);
    check->setObjectName(QStringLiteral("tarkistaArvaus"));
    check->setGeometryTwips(layout::kCheckButtonLeft, layout::kCheckButtonTop, layout::kCheckButtonWidth,
                            layout::kCheckButtonHeight);
    check->setFont(comicSans(9.6, true));
    check->setPicture(buttonFace_);
    QPalette palette = check->palette();
    palette.setColor(QPalette::Button, colourRef(0x004080));
    check->setPalette(palette);
    tarkistaArvaus = check;
    const auto checkInput = [this]() -> std::function<void()> {
        if (!takesInput(tarkistaArvaus)) return {};
        return [this] { checkRow(); };
    };
    connect(check, &QPushButton::clicked, this, [this, checkInput] { handleInput(checkInput); });
    // The window's default button: Enter checks the row while the button takes input. An Enter
    // pressed while a check still runs (its sound plays) waits for it, and checks the next row;
    // one pressed after the game has ended does nothing.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QAction(this);
        enter->setObjectName(QStringLiteral("enter"));
        enter->setShortcut(QKeySequence(key));
        connect(enter, &QAction::triggered, this, [this, checkInput] { handleInput(checkInput); });
        addAction(enter);
    }

    vastausPiilotettuPic = new PictureLabel(picStatus);
    vastausPiilotettuPic->move(px(layout::kCoverLeft), px(layout::kCoverTop));
    vastausPiilotettuPic->setPicture(coverPicture_);
    vastausPiilotettuPic->hide();
}

void MainFrm::handle(const std::function<void()>& handler) {
    if (unloading_) return;  // the program has ended: events still pending run no handler
    // A row that freezes or a board that hides takes the focus from its slot: keyboard play goes
    // on in the same column of the row in play afterwards.
    const auto* focused = dynamic_cast<const GuessSlot*>(QApplication::focusWidget());
    const int column = focused && focused->window() == this ? focused->index() % kSlotsPerRow : -1;
    ++handling_;
    try {
        handler();
    } catch (const ProgramEnded&) {
        // The program ended inside this handler, or inside one that ran in its pending events:
        // it goes no further, and the window stays as it was.
        --handling_;
        return;
    }
    mirror();
    // Only the outermost handler moves the focus: one that runs inside another's pending events
    // (a tick of the pot while a sound plays) would let the focus and the news part ways.
    if (handling_ == 1) {
        settleFocus(column, focused);
        news_.clear();
    }
    --handling_;
    if (handling_ == 0) runWaitingInput();
}

void MainFrm::checkRow() {
    const int row = game_->state.currentRow;
    game_->tarkistaArvaus_Click();
    const int score = game_->state.guessScore;
    // The counts come first, before any notice the check brought up.
    news_.prepend(
        QStringLiteral("Arvaus %1: %2 oikein, %3 väärässä paikassa. ").arg(row + 1).arg(score / 10).arg(score % 10));
}

void MainFrm::addNews(const QString& news) {
    QString line = news.simplified();  // line breaks read as pauses
    if (line.isEmpty()) return;
    if (!line.endsWith(QLatin1Char('.')) && !line.endsWith(QLatin1Char('!'))) line += QLatin1Char('.');
    news_ += line + QLatin1Char(' ');
}

QString MainFrm::statusText() const {
    return QStringLiteral("Potti %1, pisteet %2, taso %3.").arg(pottiLbl->text(), pisteetLbl->text(), TasoLbl->text());
}

void MainFrm::handleInput(Input input) {
    if (handling_ > 0) {
        waitingInput_.push_back(std::move(input));
        return;
    }
    if (const std::function<void()> handler = input()) handle(handler);
}

void MainFrm::runWaitingInput() {
    // Each runs as if it came now: one whose control the handlers before it disabled, hid or
    // moved on from does nothing.
    while (!waitingInput_.empty()) {
        const Input input = std::move(waitingInput_.front());
        waitingInput_.pop_front();
        if (const std::function<void()> handler = input()) handle(handler);
    }
}

bool MainFrm::takesInput() const { return !unloading_ && isVisible() && !QApplication::activeModalWidget(); }

bool MainFrm::takesInput(const QWidget* control) const {
    return takesInput() && control->isEnabled() && control->isVisible();
}

bool MainFrm::takesInput(const QAction* item) const { return takesInput() && item->isEnabled(); }

MainFrm::Input MainFrm::slotKey(int key) {
    return [this, key]() -> std::function<void()> {
        // The window's own focus: just after a dialog has closed the window may not have the
        // keyboard back yet, but the keys typed ahead were typed for it.
        const auto* slot = dynamic_cast<const GuessSlot*>(focusWidget());
        if (!slot || !takesInput(slot)) return {};
        const int index = slot->index();
        if (key >= Qt::Key_1 && key <= Qt::Key_8) {
            // A digit places its pattern, as a drop of that pattern button would.
            return [this, index, code = key - Qt::Key_1] { game_->arvausPic_DragDrop(index, code); };
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Up steps forwards like the left button, Down backwards like the right one.
            const MouseButton button = key == Qt::Key_Up ? MouseButton::left : MouseButton::right;
            return [this, index, button] { game_->arvausPic_MouseDown(index, button); };
        }
        const int step = key == Qt::Key_Left ? -1 : 1;
        return [this, index, step] { focusSlot(index + step); };
    };
}

bool MainFrm::focusSlot(int index) {
    const Game& game = *game_;
    const int row = game.state.currentRow;
    if (index < row * kSlotsPerRow || index > row * kSlotsPerRow + game.state.lastSlot) return false;
    GuessSlot* slot = arvausPic[index];
    if (!slot->isVisible() || !slot->isEnabled()) return false;
    slot->setFocus(Qt::OtherFocusReason);
    return true;
}

void MainFrm::settleFocus(int column, const GuessSlot* before) {
    // A dialog that is up speaks for itself.
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    const QString news = news_.trimmed();
    // The window's own focus, also while another window is active: it returns with the window.
    const QWidget* focused = focusWidget();
    GuessSlot* target = nullptr;
    if (!focused || focused == this || !focused->isVisible() || !focused->isEnabled()) {
        const int row = game_->state.currentRow;
        const int index = row * kSlotsPerRow + std::min<int>(column >= 0 ? column : lastColumn_, game_->state.lastSlot);
        if (takesInput(arvausPic[index])) target = arvausPic[index];
    }
    if (target && target != before) {
        target->setNews(news);  // before the focus comes, so both are read together
        focusSlot(target->index());
        return;
    }
    if (target) focusSlot(target->index());
    // The focus is back where it was (a solved row's slot is the next level's): a screen reader
    // does not read an object again that it has just read, so the news is announced.
    if (!news.isEmpty() && (target || focused)) announcer_->announce(news);
}

void MainFrm::placeForHeight(std::int32_t heightTwips) {
    if (heightTwips == shownHeight_) return;
    shownHeight_ = heightTwips;
    // The original frame's title bar, menu bar and borders took kNonClientHeight twips; our menu
    // bar is part of the window, so the board below it gets the rest, with the status panel at
    // its bottom edge.
    const int boardHeight = px(heightTwips - layout::kNonClientHeight);
    central_->setFixedSize(px(layout::kDesignClientWidth), std::max(boardHeight, 0));
    picStatus->move(0, px(layout::statusPanelTop(heightTwips)));
}

void MainFrm::mirror() {
    const Board& board = game_->board;
    if (board.picTausta.paintings != paintedGradients_) {
        paintedGradients_ = board.picTausta.paintings;
        paintBoardGradient(board.picTausta.startColour);
    }
    // A slot that is about to freeze or hide gives up the focus first; left to itself, the focus
    // would pass to the next control in line, the check button that is freezing too.
    if (auto* focused = dynamic_cast<GuessSlot*>(focusWidget());
        focused && focused->window() == this &&
        !(board.arvausPic[focused->index()].enabled && board.arvausPic[focused->index()].visible))
        focused->clearFocus();
    for (int i = 0; i < kSlotCount; ++i) {
        GuessSlot* slot = arvausPic[i];
        slot->setPicture(pictureOf(board.arvausPic[i].picture));
        slot->setPattern(board.arvausPic[i].picture, pictureName(board.arvausPic[i].picture));
        slot->setEnabled(board.arvausPic[i].enabled);
        slot->setVisible(board.arvausPic[i].visible);
    }
    for (int k = 0; k < kSlotsPerRow; ++k) {
        vastausPic[k]->setPicture(pictureOf(board.vastausPic[k].picture));
        vastausPic[k]->setEnabled(board.vastausPic[k].enabled);
        vastausPic[k]->setVisible(board.vastausPic[k].visible);
    }
    for (int code = 0; code < kPatternCount; ++code) {
        kuviotPic[code]->setEnabled(board.kuviotPic[code].enabled);
        kuviotPic[code]->setVisible(board.kuviotPic[code].visible);
    }
    const auto showLabel = [](QLabel* label, const Label& data) {
        const QString caption = QString::fromStdString(data.caption);
        if (label->text() != caption) label->setText(caption);
        label->setVisible(data.visible);
    };
    for (int row = 0; row < kRowCount; ++row) {
        showLabel(arvausLbl[row], board.arvausLbl[row]);
        showLabel(oikeatLbl[row], board.oikeatLbl[row]);
        showLabel(eiKohdallaLbl[row], board.eiKohdallaLbl[row]);
    }
    showLabel(pottiLbl, board.pottiLbl);
    showLabel(TasoLbl, board.TasoLbl);
    showLabel(pisteetLbl, board.pisteetLbl);
    describeState();
    tarkistaArvaus->setEnabled(board.tarkistaArvausEnabled);

    mnuStop->setEnabled(board.mnuStop.enabled);
    MnuTalleta->setEnabled(board.MnuTalleta.enabled);
    mnuLataa->setEnabled(board.mnuLataa.enabled);
    Mnuaanet->setEnabled(board.Mnuaanet.enabled);
    Mnuaanet->setChecked(board.Mnuaanet.checked);

    // Restarting a running timer would reset its phase, so it is only touched on a change.
    if (board.Timer1.running != Timer1.isActive()) {
        if (board.Timer1.running) {
            Timer1.start();
        } else {
            Timer1.stop();
        }
    }

    placeForHeight(board.window.heightTwips);
    if (board.window.visible != isVisible() && !unloading_) {
        if (board.window.visible) {
            show();
        } else {
            hide();
        }
    }
}

void MainFrm::describeControls() {
    describe(central_, QStringLiteral("Arvuri"), QStringLiteral("Pelilauta ja tilapaneeli"));
    describe(picTausta, QStringLiteral("Pelilauta"), QStringLiteral("Arvausrivit ja niiden tulokset"));
    describe(picStatus, QStringLiteral("Tilapaneeli"),
             QStringLiteral("Potti, pisteet, taso, kuvionapit ja arvauksen tarkistus"));
    describe(vastausPiilotettuPic, QStringLiteral("Piilotettu vastaus"), QStringLiteral("Kysymysmerkki"));
    describe(rightPlacePic, QStringLiteral("Oikein"), QStringLiteral("Sarake: oikea kuvio oikealla paikalla"));
    describe(wrongPlacePic, QStringLiteral("Oikein, mutta väärässä kohtaa"),
             QStringLiteral("Sarake: oikea kuvio väärällä paikalla"));
    describe(tarkistaArvaus, QStringLiteral("Tarkista Arvaus"), QStringLiteral("Tarkistaa arvausrivin (Enter)"));
    describe(vaihtoehdotLbl, vaihtoehdotLbl->text(), QStringLiteral("Kuvionapit"));
    // The captions "Potti:", "Pisteet:" and "Taso:"; the values beside them change with the game.
    for (QLabel* caption : picStatus->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (caption != pottiLbl && caption != pisteetLbl && caption != TasoLbl && caption != vaihtoehdotLbl)
            describe(caption, caption->text(), QStringLiteral("Otsikko"));
    }
    for (int code = 0; code < kPatternCount; ++code) {
        describe(kuviotPic[code], QStringLiteral("Kuvionappi %1: %2").arg(code + 1).arg(kPatternNames[code]),
                 kuviotPic[code]->toolTip());
    }
}

void MainFrm::describeState() {
    const Board& board = game_->board;
    for (int k = 0; k < kSlotsPerRow; ++k) {
        describe(vastausPic[k],
                 QStringLiteral("Vastaus, paikka %1: %2").arg(k + 1).arg(pictureName(board.vastausPic[k].picture)),
                 QStringLiteral("Piilotettu koodi näkyy, kun taso ratkeaa tai peli päättyy"));
    }
    for (int row = 0; row < kRowCount; ++row) {
        const bool checked = board.oikeatLbl[row].visible;
        const QString counts = checked ? QStringLiteral("%1 oikein, %2 väärässä paikassa")
                                             .arg(QString::fromStdString(board.oikeatLbl[row].caption),
                                                  QString::fromStdString(board.eiKohdallaLbl[row].caption))
                                       : QStringLiteral("Riviä ei ole tarkistettu");
        describe(arvausLbl[row], arvausLbl[row]->text(), counts);
        // The counts read as what they count, with their number: "2 oikein".
        const QString right = QString::fromStdString(board.oikeatLbl[row].caption) + QStringLiteral(" oikein");
        const QString wrong = QString::fromStdString(board.eiKohdallaLbl[row].caption) +
                              QStringLiteral(" väärässä paikassa");
        oikeatLbl[row]->setProperty(kSpokenTextProperty, checked ? right : QString());
        eiKohdallaLbl[row]->setProperty(kSpokenTextProperty, checked ? wrong : QString());
        describe(oikeatLbl[row],
                 QStringLiteral("Arvaus %1: ").arg(row + 1) + (checked ? right : QStringLiteral("oikein")), counts);
        describe(eiKohdallaLbl[row],
                 QStringLiteral("Arvaus %1: ").arg(row + 1) + (checked ? wrong : QStringLiteral("väärässä paikassa")),
                 counts);
    }
    describe(pottiLbl, QStringLiteral("Potti: ") + pottiLbl->text(), QStringLiteral("Tason jäljellä olevat pisteet"));
    describe(pisteetLbl, QStringLiteral("Pisteet: ") + pisteetLbl->text(), QStringLiteral("Pelin pisteet"));
    describe(TasoLbl, QStringLiteral("Taso: ") + TasoLbl->text(), QStringLiteral("Taso 1–35"));
}

void MainFrm::centreOnScreen() {
    adjustSize();
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainFrm::Form_Load() {
    render::tileBackground(*picStatus, picTausta2);
    // Every guess slot shows the pattern buttons' pointing hand.
    for (GuessSlot* slot : arvausPic) slot->setCursor(kuviotPic[0]->cursor());
    handle([this] { game_->Form_Load(); });
    // Keyboard play starts in the first slot of the first row.
    focusSlot(0);
}

dialogs::DialogContext MainFrm::dialogContext() {
    return dialogs::DialogContext{frameGeometry(), picTausta2, buttonFace_, this};
}

void MainFrm::openTop10(bool modal) {
    dialogs::openTop10(
        game_->state.hallOfFame, dialogContext(), [this] { handle([this] { game_->secondaryWindowClosed(); }); },
        modal ? dialogs::Opening::Modal : dialogs::Opening::Modeless);
}

void MainFrm::openAbout(bool modal) {
    dialogs::openAbout(
        dialogContext(), [this] { handle([this] { game_->secondaryWindowClosed(); }); },
        modal ? dialogs::Opening::Modal : dialogs::Opening::Modeless);
}

void MainFrm::paintBoardGradient(Colour startColour) {
    render::gradientFill(*picTausta, roundTwips(picTausta->widthTwips()), roundTwips(picTausta->heightTwips()),
                         startColour, kGradientEndColour, render::kGradientTopToBottom);
}

void MainFrm::programEnds() {
    unloading_ = true;
    waitingInput_.clear();
    Timer1.stop();
    endProgram();
}

void MainFrm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The icon, in every size the desktop may show, is read once the board is on screen: the
    // first frame does not wait for it.
    if (!iconGiven_) {
        iconGiven_ = true;
        QMetaObject::invokeMethod(
            this, [this] { setWindowIcon(render::appIcon()); }, Qt::QueuedConnection);
    }
}

void MainFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    handle([this] { game_->Form_Unload(); });
}

}  // namespace arvuri::board
