#pragma once

#include <QString>
#include <QStringList>
#include <vector>

/// Fields of comma-separated files: a field holding a comma, a double quote or a line break is
/// written between double quotes with its quotes doubled, as CSV does.
namespace eng::csv {
/// The fields joined into one line.
QString joinFields(const QStringList& fields);
/// The records of a text, each split into its fields; empty lines are dropped, empty fields kept.
/// Throws kfx::Exception for a quoted field that is never closed.
std::vector<QStringList> records(const QString& text);
} // namespace eng::csv
