// kelvra [FILE.kmd] | kelvra --screenshot DIR [FILE.kmd]
#include "app/tdocuments.h"
#include "app/tmainform.h"
#include "app/tscreenshot.h"
#include "editor/tnet.h"
#include "exchange/ddedbusbus.h"
#include "exchange/tddereal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void usage() {
    std::fprintf(stderr, "usage: kelvra [FILE.kmd]\n"
                         "       kelvra --screenshot DIR [FILE.kmd]\n");
}

} // namespace

// Exit codes: 2 for a bad command line, 0 for help, 1 when screenshot mode saved no file and 0
// when it saved some; otherwise the result of the event loop.
int main(int argc, char** argv) {
    QString screenshotDir;
    QString file;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            if (i + 1 >= argc) {
                usage();
                return 2;
            }
            // The next argument is taken as the directory whatever it looks like, and ++i steps
            // over it so that it is not read again as the model file.
            screenshotDir = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "kelvra: unknown option %s\n", argv[i]);
            usage();
            return 2;
        } else if (file.isEmpty()) {
            file = QString::fromLocal8Bit(argv[i]);
        } else {
            usage();
            return 2;
        }
    }

    // Screenshots need no display: render offscreen on a 1280 x 900 desktop.
    std::unique_ptr<QTemporaryDir> configDir;
    // This must happen before QApplication is constructed, which reads QT_QPA_PLATFORM to choose
    // its platform plugin. A value already in the environment is kept.
    if (!screenshotDir.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Held by a variable outside this block, because the destructor of QTemporaryDir deletes
        // screen.json along with the directory.
        configDir = std::make_unique<QTemporaryDir>();
        const QString config = configDir->filePath(QStringLiteral("screen.json"));
        QFile out(config);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(R"({"screens":[{"name":"Desktop","x":0,"y":0,"width":1280,"height":900,)"
                      R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
            // Closed here so that the text is on disk before the plugin reads it.
            out.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvra"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    // The exchange bus outlives the main window, whose model windows publish their topics
    // on it. Screenshots publish nothing.
    std::unique_ptr<DdeDBusBus> bus;
    if (screenshotDir.isEmpty()) {
        bus = std::make_unique<DdeDBusBus>("kelvra");
        TNet::setExchangeBus(bus.get());
        TDDEReal::SetDefaultConversionErrorHandler([](const std::string& message) {
            // A burst of bad texts from a link must not stack message boxes.
            static bool showing = false;
            if (showing)
                return;
            // exec() runs a nested event loop in which the link can report again; messages that
            // arrive while the box is open are dropped, not queued.
            showing = true;
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Kelvra"),
                            QString::fromStdString(message), QMessageBox::Ok,
                            QApplication::activeWindow());
            box.setTextFormat(Qt::PlainText);
            box.exec();
            showing = false;
        });
    }

    // Declared after app and bus, so it is destroyed before both of them.
    TMainForm main;
    main.Startup();
    // OpenFile leaves its new window active, so the call below arranges the windows of the loaded
    // model. After a failed open the start-up arrangement stands.
    if (!file.isEmpty() && main.documents()->OpenFile(file))
        main.ArrangeStartupWindows(main.activeModelWindow());

    if (!screenshotDir.isEmpty()) {
        const QStringList files = TScreenshot::SaveAll(main, screenshotDir);
        for (const QString& f : files)
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(f)));
        return files.isEmpty() ? 1 : 0;
    }
    return app.exec();
}
