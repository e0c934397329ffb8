// The first-paint probe: an event filter on the window, installed only when the benchmark asks.
#include "first_paint.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace arvuri::app {

namespace {

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget& window, std::string path) : QObject(&window), path_(std::move(path)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The frame goes to the screen once the whole window has painted: the reading waits
            // until the event loop is back.
            QMetaObject::invokeMethod(
                this, [this] { report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        if (std::FILE* file = std::fopen(path_.c_str(), "a")) {
            std::fprintf(file, "%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fclose(file);
        }
        deleteLater();
    }

    std::string path_;
};

}  // namespace

void reportFirstPaint(QWidget& window) {
    const char* path = std::getenv("ARVURI_BENCH_FIRST_PAINT");
    if (!path || !*path) return;
    window.installEventFilter(new FirstPaintProbe(window, path));
}

}  // namespace arvuri::app
