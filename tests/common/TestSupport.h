#pragma once

#include <QLocale>
#include <QString>
#include <clocale>

class QCoreApplication;

namespace vireo::test {

/// Makes the toolkit application object of a test executable (a QCoreApplication unless the
/// executable defines its own, as the widgets tier does with a QApplication).
QCoreApplication* makeApplication(int& argc, char** argv);

/// Path of a file under tests/data.
QString dataPath(const QString& relative);

/// Installs a toolkit default locale for the scope of a test and restores the C locale after.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(QLocale::c()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
};

} // namespace vireo::test
