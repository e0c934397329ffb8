// Acting on a modal window from inside the event loop of the call that opened it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Polls every 10 ms until a modal window is up, then hands it to fn.
inline void whenModal(std::function<void(QWidget*)> fn, int triesLeft = 300) {
    QTimer::singleShot(10, [=] {
        if (QWidget* m = QApplication::activeModalWidget())
            fn(m);
        else if (triesLeft > 0)
            whenModal(fn, triesLeft - 1);
    });
}
