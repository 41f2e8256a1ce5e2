#include "app/Shell.h"

#include "app/MessageBoxes.h"
#include "app/QtMessageBoxes.h"
#include "app/SessionBus.h"
#include "app/ShellText.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMetaObject>
#include <QPixmap>

#include <exception>

// Resources of a static library are registered by hand; the macro must be used outside
// any namespace.
static void RegisterAppIconResource() {
    Q_INIT_RESOURCE(AppIcon);
}

namespace gbcode {

Shell::Shell(MessageBoxes& boxes, QString title) : boxes_(boxes), title_(std::move(title)) {}

int Shell::Run(int argc, char* argv[], const BeforeShow& beforeShow) {
    SessionBus::NoAutolaunch();
    QApplication application(argc, argv);
    QString title = ApplicationTitle(QCoreApplication::applicationFilePath());
    // The name, not the display name: Qt would append a display name to the window's
    // own title.
    QCoreApplication::setApplicationName(title);
    // Wayland names the window's application by its desktop entry, for its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(GBCODE_APP_ID));
    RegisterAppIconResource();
    // Read as PNG outright: left to find the format itself, QImageReader loads every
    // image format plugin (gif, ico, jpeg and libjpeg) to ask it first.
    QImageReader icon(QStringLiteral(":/gbcode/gbcode.png"), "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    QtMessageBoxes boxes;
    Shell shell(boxes, std::move(title));
    TForm1 Form1(shell);
    if (beforeShow) {
        beforeShow(Form1);
    }
    Form1.show();
    return QApplication::exec();
}

void Shell::RunEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        // Nothing here throws anything else, but nothing may cross the event loop.
        ShowError({});
    }
}

// Posted, so that the running handler ends normally and the loop stops when it comes to
// the request; no window can refuse it.
void Shell::Terminate() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void Shell::ShowAbout() {
    boxes_.Show(AboutCaption(), AboutText(), MessageBoxes::Icon::Information);
}

void Shell::ShowError(std::string_view message) {
    boxes_.Show(title_, ErrorBoxText(message), MessageBoxes::Icon::Stop);
}

} // namespace gbcode
