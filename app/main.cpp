// The program: the application object and the main window, whose start-up starts a game.
#include <QApplication>

#include "arvuri/version.h"
#include "board/main_window.h"

int main(int argc, char* argv[]) {
    using namespace arvuri;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersionText));
    // The main window hides while some dialogs are up; only its own unloading ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    arvuri::board::MainFrm mainFrm;
    mainFrm.Form_Load();
    return QApplication::exec();
}
