// Acting on a modal window from inside the event loop of the call that opened it.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Polls every 10 ms until a modal window is up, then hands it to fn. A modal window that does
// not come within the time fails the test, naming the windows that were up instead.
inline void whenModal(std::function<void(QWidget*)> fn, QDeadlineTimer deadline = QDeadlineTimer(10000)) {
    QTimer::singleShot(10, [=] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            fn(m);
        } else if (!deadline.hasExpired()) {
            whenModal(fn, deadline);
        } else {
            QString shown;
            for (const QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    shown +=
                        QStringLiteral(" %1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->windowTitle());
            }
            QTest::qFail(qPrintable(QStringLiteral("no modal window came; shown:") +
                                    (shown.isEmpty() ? QStringLiteral(" none") : shown)),
                         __FILE__, __LINE__);
        }
    });
}
