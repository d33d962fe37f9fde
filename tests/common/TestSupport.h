#pragma once

#include <QLocale>
#include <QString>
#include <clocale>

namespace vireo::test {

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
