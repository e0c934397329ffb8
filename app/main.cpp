// The program: the application object, the program's and the player's folders, and the main
// window, whose start-up starts a game.
#include <QApplication>
#include <QPixmapCache>

#include "app/first_paint.h"
#include "arvuri/version.h"
#include "board/main_window.h"
#include "platform/data_folder.h"

int main(int argc, char* argv[]) {
    using namespace arvuri;
    // On X11 Qt hands the window's pixels to the server in shared memory, and before it paints
    // again over pixels it handed over it waits for a round trip to the server: once a second,
    // as the pot's label changes, the program and its X connection's reader would each wake once
    // more. The board is small; its pixels go down the connection instead. A setting of the
    // player's own stands, and programs the game starts (the help's viewer) do not inherit ours.
    const bool ownTransport = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (ownTransport) qputenv("QT_XCB_NO_MITSHM", "1");
    // On a Wayland desktop the game runs through XWayland when it can. A Wayland program cannot
    // place its windows (the dialogs would stand anywhere, the board come back elsewhere after
    // each window over it), and under Qt 6.4 a fixed-size window's maximise button ends it with
    // a protocol error. A platform the player chose stands.
    const bool waylandDesktop = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                                qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    const bool ownPlatform = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && waylandDesktop &&
                             qEnvironmentVariableIsSet("DISPLAY");
    if (ownPlatform) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (ownTransport) qunsetenv("QT_XCB_NO_MITSHM");
    if (ownPlatform) qunsetenv("QT_QPA_PLATFORM");
    // Qt keeps pictures it has read or drawn in a cache, and while the cache holds any it trims
    // it on a timer every 10 to 30 seconds: an idle game, its pot stopped, would still wake for
    // it. The game keeps its own pictures; Qt draws its few small ones again when it needs them.
    QPixmapCache::setCacheLimit(0);
    // No organisation name: the player's files of a system-wide install go to ~/.local/share/Arvuri.
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersionText));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ARVURI_APP_ID));
    // The main window hides while some dialogs are up; only its own unloading ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // Decided once, at start-up. The folder is the real executable's, also when started through
    // the launcher's symlink. The game's own files are beside it in a build tree and in the data
    // folder of an install; the player's stay beside a build tree's program, and go to the
    // player's own data folder from an install.
    const QString programFolder = QApplication::applicationDirPath();
    const QString gameData = arvuri::platform::gameDataFolderFor(programFolder,
                                                                 QStringLiteral(ARVURI_GAME_DATA_FROM_PROGRAM));
    const QString playerData = arvuri::platform::dataFolderFor(programFolder, gameData);
    arvuri::platform::takeShippedHallOfFame(gameData, playerData);
    arvuri::board::MainFrm mainFrm(gameData, playerData);
    arvuri::app::reportFirstPaint(mainFrm);
    mainFrm.Form_Load();
    // The game ends the program by leaving the event loop, and the program ends by returning
    // here: the windows and the game are taken down as any object is, and a sanitizer build
    // checks the program for leaks. (A start-up that already ended it has no loop to leave.)
    if (mainFrm.ended()) return 0;
    return QApplication::exec();
}
