// The top-10 window: fixed labels in five columns, each clipped to its design box so a long
// name never pushes the next column aside.
#include "top10_window.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include "assets/pictures.h"
#include "desktop_window.h"
#include "dialog_looks.h"
#include "render/background_tiling.h"

namespace arvuri::dialogs {

namespace {

using render::twipsToPixels;

constexpr int kRowTop = 1320, kRowSpacing = 360, kRowHeight = 375, kHeadingTop = 960;
struct Column {
    int left, width;
};
constexpr Column kRank{240, 375}, kName{600, 1215}, kPoints{1800, 1095}, kLevel{2880, 975}, kDate{3840, 1695};

QPointer<Top10Frm> openWindow;

using render::twipsRect;

// A picture stretched to fill its box, the sharper twin on high-DPI screens.
class StretchedPicture : public QWidget {
public:
    StretchedPicture(const QString& path, QWidget* parent) : QWidget(parent), picture_(path) {
        twin_ = render::loadSharperImage(path);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QImage& shown = devicePixelRatioF() > 1.0 && !twin_.isNull() ? twin_ : picture_;
        if (shown.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), shown);
    }

private:
    QImage picture_;
    QImage twin_;
};

QLabel* fixedLabel(QWidget* parent, const QString& text, QRect place, bool bold) {
    auto* label = new QLabel(parent);
    dressGoldLabel(*label, comicSans(9.6, bold));
    label->setText(text);
    label->setGeometry(place);
    label->setFixedSize(place.size());  // the text never changes the box
    return label;
}

}  // namespace

Top10Frm::Top10Frm(const HallOfFame& hallOfFame, const DialogContext& context, std::function<void()> formUnload)
    : render::BackdropDialog(nullptr), formUnload_(std::move(formUnload)) {
    setWindowFlags(kDialogFlags);
    setWindowTitle(QStringLiteral("Arvuri - Top 10 Tulokset"));
    setWindowIcon(QIcon(QString::fromLatin1(pictures::kTop10Icon32)));
    QFont windowFont(QStringLiteral("Times New Roman"));
    windowFont.setPointSizeF(8.4);
    setFont(windowFont);
    setFixedSize(twipsToPixels(kTop10ClientWidth), twipsToPixels(kTop10ClientHeight));

    Command1 = new render::PictureButton(QStringLiteral("Jatka"), this);  // first in tab order
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(comicSans(9.6));
    Command1->setGeometryTwips(2160, 5040, 1455, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Image1 = new StretchedPicture(QString::fromLatin1(pictures::kTop10Banner), this);
    Image1->setGeometry(twipsRect(120, 120, 5445, 660));

    Label2 = fixedLabel(this, QStringLiteral("#"), twipsRect(kRank.left, kHeadingTop, kRank.width, kRowHeight), true);
    Nimi = fixedLabel(this, QStringLiteral("Pelaaja"), twipsRect(kName.left, kHeadingTop, kName.width, kRowHeight),
                      true);
    Label1 = fixedLabel(this, QStringLiteral("Pisteet"),
                        twipsRect(kPoints.left, kHeadingTop, kPoints.width, kRowHeight), true);
    Label4 = fixedLabel(this, QStringLiteral("Taso"), twipsRect(kLevel.left, kHeadingTop, kLevel.width, kRowHeight),
                        true);
    Label3 = fixedLabel(this, QStringLiteral("Päivämäärä"), twipsRect(kDate.left, kHeadingTop, kDate.width, kRowHeight),
                        true);

    for (int i = 0; i < kHallOfFameSize; ++i) {
        const int top = kRowTop + kRowSpacing * i;
        sijoitusLbl[i] = fixedLabel(this, QString::number(i + 1) + QLatin1Char('.'),
                                    twipsRect(kRank.left, top, kRank.width, kRowHeight), false);
        nimiLbl[i] = fixedLabel(this, QString(), twipsRect(kName.left, top, kName.width, kRowHeight), false);
        pisteetbl[i] = fixedLabel(this, QString(), twipsRect(kPoints.left, top, kPoints.width, kRowHeight), false);
        tasobl[i] = fixedLabel(this, QString(), twipsRect(kLevel.left, top, kLevel.width, kRowHeight), false);
        paivaysbl[i] = fixedLabel(this, QString(), twipsRect(kDate.left, top, kDate.width, kRowHeight), false);
    }

    // Closing either way ends in done(): "Jatka" and the title bar both unload the window.
    connect(this, &QDialog::finished, this, [this] { Form_Unload(); });

    Form_Load(hallOfFame, context);

    // Centred on the main window, where the platform would put a window owned by it.
    if (context.mainFrame.isValid()) move(context.mainFrame.center() - rect().center());
    dressAsDialog(*this, context);  // once the window has its size and place
}

void Top10Frm::Form_Load(const HallOfFame& hallOfFame, const DialogContext& context) {
    for (int i = 0; i < kHallOfFameSize; ++i) {
        const HallOfFameEntry& entry = hallOfFame[i];
        nimiLbl[i]->setText(QString::fromStdString(entry.name));
        pisteetbl[i]->setText(QString::number(entry.points));
        tasobl[i]->setText(QString::number(entry.level));
        paivaysbl[i]->setText(QString::fromStdString(entry.date));
    }
    // The whole list, read with "Jatka" when it takes the focus: a screen reader passes over a
    // window's one-word labels.
    QStringList rows;
    for (int i = 0; i < kHallOfFameSize; ++i) {
        rows << QStringLiteral("%1. %2, %3 pistettä, taso %4, %5")
                    .arg(i + 1)
                    .arg(nimiLbl[i]->text(), pisteetbl[i]->text(), tasobl[i]->text(), paivaysbl[i]->text());
    }
    Command1->setAccessibleDescription(rows.join(QStringLiteral(". ")) + QLatin1Char('.'));
    render::tileFormBackground(*this, context.tile);
    Command1->setPicture(context.buttonFace);
}

void Top10Frm::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Esc does nothing, as in the message dialog.
    if (event->key() == Qt::Key_Escape) return;
    render::BackdropDialog::keyPressEvent(event);
}

void Top10Frm::Command1_Click() { close(); }

void Top10Frm::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (formUnload_) formUnload_();
}

void openTop10(const HallOfFame& hallOfFame, const DialogContext& context, std::function<void()> formUnload,
               Opening opening) {
    auto* window = new Top10Frm(hallOfFame, context, std::move(formUnload));
    openWindow = window;
    openDialog(window, opening, context);
}

Top10Frm* currentTop10() { return openWindow; }

}  // namespace arvuri::dialogs
