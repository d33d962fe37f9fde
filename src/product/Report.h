#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vireo {

class Project;

/// One material in use in the model, as the report lists it.
struct ReportMaterial {
    QString name;
    QString kind;
    /// Empty for a material without that value.
    QString drainedCohesion, drainedPhi, undrainedCohesion;
    QString dryUnitWeight, saturatedUnitWeight;
};

/// What a report says: the run, the answer, the model and the log of the solve.
struct ReportContent {
    QString version;
    QString projectFile;
    QDateTime time;
    bool solved = false;
    double adequacyFactor = 0.0;
    /// Why the solve gave no adequacy factor, in plain words (empty when it gave one).
    QString failureReason;
    /// The solve's own result text (HTML markup is dropped in the report).
    QString resultText;
    int solids = 0, boundaries = 0, vertices = 0;
    QList<ReportMaterial> materials;
    /// The lines the run logged, in order.
    QStringList log;

    /// The model counts and the materials the zones use (each once, in the order found).
    void describeModel(Project& project);
};

/// The report as an RTF document. Every text from the model or the run is escaped, so a name
/// holding braces, backslashes or characters beyond ASCII cannot break the document.
QString reportRtf(const ReportContent& content);
/// Text as RTF body text: control characters escaped, characters beyond ASCII as Unicode escapes,
/// line breaks as RTF line breaks.
QString rtfText(const QString& text);
/// Writes the document; false when the file could not be written.
bool writeReportFile(const QString& fileName, const ReportContent& content);

} // namespace vireo
