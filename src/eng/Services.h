#pragma once

#include <QString>
#include <exception>
#include <functional>

/// What the engineering layer asks of the application and the model base below it, in one place.
namespace eng::services {

/// Writes a line to the application's log; nothing without an application.
void log(const QString& line);
/// Shows a text on the main form's status bar for the time in milliseconds, through the sink the
/// interface installs; nothing without one.
void showStatusMessage(const QString& text, int milliseconds);
/// The interface's status-bar sink.
std::function<void(const QString&, int)>& statusSink();
/// Shows the text of an exception that ended a solve.
void reportException(const std::exception& exception);
/// Hands a failure that is no standard exception to the application's crash handler.
void reportCrash(const char* function, int line);
/// Returns the current project to the unsolved state.
void unlockCurrentProject();
/// Whether each load case keeps its own deformation scale; set to value, answering the previous.
bool exchangePerCaseDeformationScale(bool value);

} // namespace eng::services
