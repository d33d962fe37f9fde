#pragma once

#include <QObject>

namespace kfx {

/// The common base of report options (which sections a report holds, which scenario it
/// describes). It holds nothing itself; the analysis layers derive their options from it.
class ReportOptionsData : public QObject {
    Q_OBJECT
public:
    ReportOptionsData() : QObject(nullptr) {}
    ~ReportOptionsData() override;
};

} // namespace kfx
