// The yardstick of scripts/bench: the least a Qt Widgets program like the game can be. A main
// window with a menu bar and a few labels, one of them counting down once a second as the
// game's pot does, until F12 stops it.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "app/first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    QAction* stop = file->addAction(QStringLiteral("&Stop"));
    stop->setShortcut(QKeySequence(Qt::Key_F12));
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));

    auto* central = new QWidget(&window);
    auto* grid = new QGridLayout(central);
    grid->addWidget(new QLabel(QStringLiteral("Level:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("1")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Points:")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("0")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Count:")), 2, 0);
    auto* count = new QLabel(QStringLiteral("1000"));
    grid->addWidget(count, 2, 1);
    window.setCentralWidget(central);

    QTimer timer;
    int left = 1000;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (--left <= 0) timer.stop();
        count->setText(QString::number(left));
    });
    timer.start(1000);
    QObject::connect(stop, &QAction::triggered, &timer, &QTimer::stop);

    arvuri::app::reportFirstPaint(window);
    window.show();
    return QApplication::exec();
}
