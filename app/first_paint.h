// The benchmark's probe: scripts/bench learns from it when a program's main window has painted
// its first frame. Unused, it costs one look at the environment.
#pragma once

class QWidget;

namespace arvuri::app {

// When ARVURI_BENCH_FIRST_PAINT names a file, appends to it the monotonic clock's reading in
// nanoseconds once `window` has painted and sent its first frame. Otherwise does nothing.
void reportFirstPaint(QWidget& window);

}  // namespace arvuri::app
