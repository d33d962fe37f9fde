#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace vireo::test {

/// A modal window that no test answers would hold its test in a nested event loop until CTest's
/// time-out, with nothing said about why. The watchdog looks once a second: a modal window still
/// up after `patience` seconds fails the running test with its title and text, and is closed so
/// that the test goes on to its end. Tests that expect a modal window answer it at once.
inline void watchUnansweredModals(QApplication* app, int patience = 60) {
    auto* timer = new QTimer(app);
    auto seen = std::make_shared<std::pair<QWidget*, int>>(nullptr, 0);
    QObject::connect(timer, &QTimer::timeout, app, [seen, patience] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            *seen = {nullptr, 0};
            return;
        }
        if (seen->first != modal) {
            *seen = {modal, 0};
            return;
        }
        if (++seen->second < patience)
            return;
        QString text = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text += QStringLiteral(": ") + box->text();
        std::fprintf(stderr, "A modal window stayed unanswered for %d s: %s\n", patience,
                     text.toLocal8Bit().constData());
        ADD_FAILURE() << "a modal window stayed unanswered: " << text.toStdString();
        *seen = {nullptr, 0};
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start(1000);
}

/// The QApplication of a widgets test process: unanswered modal windows fail the running test
/// instead of holding it.
inline QCoreApplication* makeWidgetsApplication(int& argc, char** argv) {
    auto* app = new QApplication(argc, argv);
    watchUnansweredModals(app);
    return app;
}

} // namespace vireo::test
