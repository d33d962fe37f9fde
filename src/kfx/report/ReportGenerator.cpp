/*
 * Gives the table factories of a writer without tables: each ignores its arguments and returns
 * null. addRow and addCell skip a null row or cell, but a null table must be tested before use.
 */
#include "kfx/report/ReportGenerator.h"

#include "kfx/report/ReportTable.h"

namespace kfx {

ReportGenerator::~ReportGenerator() = default;

std::unique_ptr<ReportTable> ReportGenerator::createTable(bool) const { return nullptr; }

std::unique_ptr<ReportTableRow> ReportGenerator::createRow(ReportTable*, int, int) const { return nullptr; }

std::unique_ptr<ReportTableRow> ReportGenerator::createTextRow(ReportTable*, const QStringList&, int,
                                                               int) const {
    return nullptr;
}

std::unique_ptr<ReportTableCell> ReportGenerator::createCell(const QString&, int, int) const {
    return nullptr;
}

} // namespace kfx
