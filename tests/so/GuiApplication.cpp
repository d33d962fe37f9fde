/*
 * Creates the tests' QGuiApplication; argc and argv must outlive it.
 */
#include "common/TestSupport.h"

#include <QGuiApplication>

namespace vireo::test {
QCoreApplication* makeApplication(int& argc, char** argv) { return new QGuiApplication(argc, argv); }
} // namespace vireo::test
