// yanzhou: the network disk client. Start-up: window system, process-wide state, the main
// window with its sign-in first, the event loop, and a clean end.
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/qt_hooks.h"

int main(int argc, char* argv[]) {
    // The web engine refuses to start its sandbox as root.
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    // Qt's own texts (message box buttons, context menus) in Chinese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    yz::InstallDesktopHooks();
    yz::AppState state;
    yz::MainWindow window(state);
    if (!window.Start()) return 0;
    window.show();
    return QApplication::exec();
}
