// Runs one document through the Start button's steps and opens its result window, offscreen,
// as the program does, then prints in processor seconds (the machines these run on are
// shared, and waiting is not work) and KiB:
//
//   first-paint S growth K end S last-removal S peak K steps S
//
// first-paint: from the document's steps to the end of the window's first paint; growth: the
// peak resident memory until then above that of an idle window; end: Ctrl+End until painted;
// last-removal: Shift+F8 (shows the removed text and goes to the last removal) until painted;
// peak: the peak above the idle window after all of it; steps: the document's steps alone,
// the part of first-paint before the window.
//
// Usage: vandrel-window-bench --lines|--words INPUT

#include "automation/registry.h"
#include "automation/variant.h"
#include "engine/document_steps.h"
#include "platform/doubles/scripted_dialogs.h"
#include "platform/qt/qt_message_loop.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/document_window.h"
#include "wordproc/window/install.h"
#include "wordproc/window/page_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

double processorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// A line of /proc/self/status in KiB: "VmRSS" now, "VmHWM" at its peak.
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read /proc/self/status");
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    throw std::runtime_error("no such line in /proc/self/status");
}

// Sees the next paint of a widget or its children, and the end of that paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) { qApp->installEventFilter(this); }

    // Runs the event loop until the widget has painted; raises after a minute without.
    void waitForPaint() {
        painted_ = done_ = false;
        QElapsedTimer clock;
        clock.start();
        while (!done_) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            if (clock.elapsed() > 60000)
                throw std::runtime_error("the window did not paint within a minute");
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            widget_->isAncestorOf(static_cast<QWidget*>(object))) {
            painted_ = true;
            // Posted now, handled once the paint is over.
            QTimer::singleShot(0, this, [this] { done_ = true; });
        }
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
    bool done_ = false;
};

wordproc::window::DocumentWindow* resultWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<wordproc::window::DocumentWindow*>(widget))
            return window;
    throw std::runtime_error("no result window opened");
}

// The window the user had before Start: shown and painted.
long idleWindowKiB() {
    auto* idle = new QMainWindow;
    idle->setCentralWidget(new QLabel(QStringLiteral("Vandrel")));
    idle->resize(900, 900);
    PaintWatch watch(idle);
    idle->show();
    watch.waitForPaint();
    return statusKiB("VmRSS");
}

double timedUntilPainted(QWidget* window, const std::function<void()>& action) {
    PaintWatch watch(window);
    const double start = processorSeconds();
    action();
    watch.waitForPaint();
    return processorSeconds() - start;
}

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &down);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool lines = arguments.removeAll(QStringLiteral("--lines")) > 0;
    const bool words = arguments.removeAll(QStringLiteral("--words")) > 0;
    if (lines == words || arguments.size() != 1) {
        std::fprintf(stderr, "usage: vandrel-window-bench --lines|--words INPUT\n");
        return 2;
    }
    const QString input = QFileInfo(arguments[0]).absoluteFilePath();

    automation::ClassRegistry registry;
    wordproc::objects::registerWordBackend(registry);
    wordproc::window::installDocumentWindows();
    platform::ScriptedDialogs dialogs;
    platform::QtMessageLoop loop;
    app::ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    try {
        const long idle = idleWindowKiB();
        const double start = processorSeconds();
        engine::DocumentSteps steps(trap, dialogs, loop, registry);
        const engine::WorkingCopy copy = steps.run([&] { return input; }, [&] { return lines; });
        loop.yield();
        const double stepsDone = processorSeconds() - start;
        copy.application.put(QStringLiteral("Visible"), true);
        auto* window = resultWindow();
        PaintWatch watch(window->pageView());
        watch.waitForPaint();
        const double firstPaint = processorSeconds() - start;
        const long growth = statusKiB("VmHWM") - idle;

        QWidget* view = window->pageView();
        const double end =
            timedUntilPainted(view, [&] { press(view, Qt::Key_End, Qt::ControlModifier); });
        // What Shift+F8 does before any removal was visited.
        const double lastRemoval = timedUntilPainted(view, [&] { window->previousRemoval(); });
        std::printf("first-paint %.4f growth-kib %ld end %.4f last-removal %.4f peak-kib %ld "
                    "steps %.4f\n",
                    firstPaint, growth, end, lastRemoval, statusKiB("VmHWM") - idle, stepsDone);
        window->closeQuietly();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return dialogs.calls().empty() ? 0 : 1;
}
