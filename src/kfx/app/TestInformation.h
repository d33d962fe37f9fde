#pragma once

#include "kfx/object/TemperatureTest.h"

#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <vector>

namespace kfx {

class Project;

/// The regression-test record of a project file: the accepted answer and its tolerance, when and
/// where the test runs, benchmark references and temperature checks. Stored as the
/// "TestInformation" element of the project file or in a side file named after it plus ".test".
class TestInformation {
public:
    /// Codes of how often a test runs.
    enum Frequency : int { never = 0, daily = 1, beforeRelease = 2, always = 3 };
    /// Codes of the run's frequency selection from the command line.
    enum Selection : int { all = 0, nightly = 1, release = 2, alwaysOnly = 3 };

    /// The project whose name and comments the record passes through; null allowed.
    explicit TestInformation(Project* project = nullptr);

    /// Every stored field back to its default; the checks are dropped.
    void reset();
    /// Reads the element below the root, or from the side file fileName + ".test" when one exists.
    /// Always true.
    bool read(const QDomNode& root, const QString& fileName);
    /// Appends the element to the root when the record holds test information.
    void write(QDomDocument& document, QDomNode& root) const;

    /// Whether a run with the selection skips this test (also for modes, platforms and word sizes
    /// this build is not meant for).
    bool isSkipped(int selection) const;

    /// The results skeleton: a "testsuites" root with one "testsuite" (a new UUID, the local time).
    static QDomDocument resultsSkeleton();
    /// Appends one "testcase" to the first "testsuite" of the results. A skipped test records only
    /// that it was skipped; an answer of 0 against an accepted 0 is a failure, whose details quote
    /// the run's output (its log so far).
    void writeTestCase(QDomDocument& results, const QString& folderPath, const QString& testName,
                       const QString& filePath, double answer, int elapsedMilliseconds,
                       const QString& outcome, const QString& solverText, const QString& runOutput) const;

    /// The checks as text lines, and replacing them from such lines (times become 0).
    QString temperatureTestsText() const;
    void setTemperatureTestsText(const QString& text);

    /// The project's "Name" and comments; without a project the disabled texts, and the setters
    /// do nothing.
    QString projectName() const;
    void setProjectName(const QString& name);
    QString projectComments() const;
    void setProjectComments(const QString& comments);
    bool hasNoProject() const { return project_ == nullptr; }
    void setProject(Project* project) { project_ = project; }

    /// |b - a| / b in percent.
    static double percentDifference(double a, double b);

    bool hasTestInformation() const { return hasTestInformation_; }
    void setHasTestInformation(bool has) { hasTestInformation_ = has; }
    int frequent() const { return frequent_; }
    void setFrequent(int value) { frequent_ = value; }
    int mode() const { return mode_; }
    void setMode(int value) { mode_ = value; }
    int platform() const { return platform_; }
    void setPlatform(int value) { platform_ = value; }
    int arch() const { return arch_; }
    void setArch(int value) { arch_ = value; }
    double answerTol() const { return answerTol_; }
    void setAnswerTol(double value) { answerTol_ = value; }
    double answerAccepted() const { return answerAccepted_; }
    void setAnswerAccepted(double value) { answerAccepted_ = value; }
    double answerTheory() const { return answerTheory_; }
    void setAnswerTheory(double value) { answerTheory_ = value; }
    double discrepancy() const { return discrepancy_; }
    void setDiscrepancy(double value) { discrepancy_ = value; }
    bool online() const { return online_; }
    void setOnline(bool value) { online_ = value; }
    const QString& section() const { return section_; }
    void setSection(const QString& value) { section_ = value; }
    const QString& subsection() const { return subsection_; }
    void setSubsection(const QString& value) { subsection_ = value; }
    const QString& comments() const { return comments_; }
    void setComments(const QString& value) { comments_ = value; }
    bool failOnDiagnosticWarning() const { return failOnDiagnosticWarning_; }
    void setFailOnDiagnosticWarning(bool value) { failOnDiagnosticWarning_ = value; }
    const std::vector<TemperatureTest>& temperatureTests() const { return temperatureTests_; }
    std::vector<TemperatureTest>& temperatureTests() { return temperatureTests_; }

private:
    Project* project_ = nullptr;
    bool hasTestInformation_ = false;
    int frequent_ = 0;
    int mode_ = 0;
    int platform_ = 0;
    int arch_ = 0;
    double answerTol_ = 0.01;
    double answerAccepted_ = 0.0;
    double answerTheory_ = 0.0;
    double discrepancy_ = 0.0;
    bool online_ = false;
    QString section_;
    QString subsection_;
    QString comments_;
    QString disabledName_;
    QString disabledComments_;
    bool failOnDiagnosticWarning_ = false;
    std::vector<TemperatureTest> temperatureTests_;
};

} // namespace kfx
