// The program: the application object and the main window, whose start-up starts a game.
#include <QApplication>

#include "board/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Arvuri"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    // The main window hides while some dialogs are up; only its own unloading ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    arvuri::board::MainFrm mainFrm;
    mainFrm.Form_Load();
    return QApplication::exec();
}
