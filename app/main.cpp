// yanzhou: the network disk client. Start-up: window system, process-wide state, the main
// window with its sign-in first, the event loop, and a clean end.
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

#include "app/main_window.h"
#include "core/config.h"
#include "core/context.h"
#include "core/program_end.h"
#include "net/web_request.h"
#include "ui/qt_hooks.h"
#include "ui/user_folders.h"

int main(int argc, char* argv[]) {
    // The web engine refuses to start its sandbox as root.
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    }
    // The embedded browsers take their language (file pickers, context menus) from the default
    // locale, whatever the machine's own is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    // Qt's own texts (message box buttons, context menus) in Chinese.
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), translations)) {
        QApplication::installTranslator(&qtTranslator);
    }
    QTranslator webTranslator;
    if (webTranslator.load(QStringLiteral("qtwebengine_zh_CN"), translations)) {
        QApplication::installTranslator(&webTranslator);
    }

    yz::InstallDesktopHooks();
    yz::SetConfig(yz::ConfigWithUserFolders(yz::Config::FromEnvironment()));
    yz::Context state;
    int code = 0;
    {
        yz::MainWindow window(state);
        // An end asked for before the event loop runs (the watchdog may decide while the first
        // pages load) would be lost by the loop, so it is honoured here.
        if (window.Start() && !yz::ProgramEndRequested()) {
            window.show();
            code = QApplication::exec();
        }
    }
    // MainWindow has sent its closing read. Workers still waiting for an answer (the update
    // check, a watchdog check) are waited for with the state; their answers are of no use now.
    yz::AbandonRequests();
    return code;
}
