/*
 * Keeps the expected answers and run conditions of one test and turns a run into an XML test
 * report. read() fills the record from the project's XML or from a side file, write() puts it back
 * under the same names, and isSkipped() decides whether the test belongs to a run. For a report,
 * resultsSkeleton() makes the document and writeTestCase() appends one case per call, so the
 * skeleton must come first. The record also works without a project; name and comments then come
 * from texts that read() kept.
 */
#include "kfx/app/TestInformation.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/DomAttributes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>
#include <cmath>

namespace kfx {

namespace {
// Six significant digits, for texts only: 1.2345678 shows as 1.23457. The checks compare the full
// values, so a failure message may print two equal numbers.
QString number(double value) { return QString::number(value, 'g', 6); }

// Text that is no number counts as 0: an answerTol of "abc" becomes 0, while an absent answerTol
// keeps the 0.01 of reset().
double toDouble(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

int toInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// QDom elements are handles to shared nodes, so what the caller sets on the returned element lands
// in the document.
QDomElement child(QDomNode& parent, QDomDocument& document, const QString& name) {
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

/// The relative error in percent of an actual value; an actual 0 gives infinity (or NaN for 0/0).
double relativeError(double accepted, double actual) {
    // Divides by the actual value, not the accepted one: accepted 20 against actual 25 is 5 * 100
    // / 25 = 20 percent, and the other way round it is 25. The absolute value covers the whole
    // quotient, so a negative actual value still gives a positive error.
    return std::fabs((accepted - actual) * 100.0 / actual);
}
} // namespace

// ---- the record ----

TestInformation::TestInformation(Project* project) : project_(project) { reset(); }

void TestInformation::reset() {
    frequent_ = 0;
    mode_ = 0;
    platform_ = 0;
    arch_ = 0;
    answerTol_ = 0.01;
    answerAccepted_ = 0.0;
    answerTheory_ = 0.0;
    discrepancy_ = 0.0;
    online_ = false;
    section_.clear();
    subsection_.clear();
    comments_.clear();
    failOnDiagnosticWarning_ = false;
    temperatureTests_.clear();
}

// Returns true on every path, so the result does not say whether a record was found;
// hasTestInformation_ does. Absent attributes leave their fields as they were.
bool TestInformation::read(const QDomNode& givenRoot, const QString& fileName) {
    QDomNode root = givenRoot;
    QDomElement element;
    if (!root.isNull())
        element = root.firstChildElement(QStringLiteral("TestInformation"));
    const QString sideFile = fileName + QStringLiteral(".test");
    // The side file's name is the whole file name with ".test" added (a.xml gives a.xml.test).
    // When its root is TestInformation, it wins over the record inside the project's XML.
    if (!fileName.isEmpty() && QFileInfo::exists(sideFile)) {
        QDomDocument side;
        Project::readFileIntoDocument(sideFile, side);
        const QDomElement sideRoot = side.documentElement();
        if (sideRoot.tagName() == QLatin1String("TestInformation"))
            element = sideRoot;
        root = sideRoot;
    }
    if (element.isNull() || root.isNull()) {
        hasTestInformation_ = false;
        return true;
    }
    hasTestInformation_ = true;
    if (!project_) {
        // Taken by position: the second child node of the root, whatever its tag. These texts
        // stand in for the project's own in projectName() and projectComments().
        const QDomNode projectNode = root.firstChild().nextSibling();
        for (const QDomAttr& a : domAttributes(projectNode)) {
            if (a.name() == QLatin1String("Name"))
                disabledName_ = QStringLiteral("[Disabled] ") + a.value();
            else if (a.name() == QLatin1String("comments"))
                disabledComments_ = QStringLiteral("[Disabled until a project is opened]\n") + a.value();
        }
    }
    const QDomElement input = element.firstChildElement(QStringLiteral("Input"));
    // The record counts as present even without an Input element, so write() still puts one out,
    // with the current field values.
    if (input.isNull())
        return true;
    for (const QDomAttr& a : domAttributes(input)) {
        const QString name = a.name();
        if (name == QLatin1String("answerTol"))
            answerTol_ = toDouble(a.value());
        else if (name == QLatin1String("answerAccepted"))
            answerAccepted_ = toDouble(a.value());
        else if (name == QLatin1String("comments"))
            comments_ = a.value();
        else if (name == QLatin1String("frequent"))
            frequent_ = toInt(a.value());
        else if (name == QLatin1String("mode"))
            mode_ = toInt(a.value());
        else if (name == QLatin1String("platform"))
            platform_ = toInt(a.value());
        else if (name == QLatin1String("arch"))
            arch_ = toInt(a.value());
        else if (name == QLatin1String("failOnDiagnosticWarning"))
            failOnDiagnosticWarning_ = toInt(a.value()) != 0;
    }
    const QDomElement onlineElement = input.firstChildElement(QStringLiteral("Online"));
    if (!onlineElement.isNull()) {
        if (onlineElement.hasAttribute(QStringLiteral("section")))
            section_ = onlineElement.attribute(QStringLiteral("section"));
        if (onlineElement.hasAttribute(QStringLiteral("subsection")))
            subsection_ = onlineElement.attribute(QStringLiteral("subsection"));
        if (onlineElement.hasAttribute(QStringLiteral("answerTheory")))
            answerTheory_ = toDouble(onlineElement.attribute(QStringLiteral("answerTheory")));
        if (onlineElement.hasAttribute(QStringLiteral("discrepancy")))
            discrepancy_ = toDouble(onlineElement.attribute(QStringLiteral("discrepancy")));
        if (onlineElement.hasAttribute(QStringLiteral("online")))
            online_ = toInt(onlineElement.attribute(QStringLiteral("online"))) != 0;
    }
    const QDomElement checks = input.firstChildElement(QStringLiteral("temperatureTests"));
    for (QDomNode node = checks.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement test = node.toElement();
        // Comments and text between the entries are nodes but not elements. Elements count
        // whatever their tag, and a value they lack reads as 0.
        if (test.isNull())
            continue;
        const auto value = [&test](const char* name) {
            return toDouble(test.attribute(QLatin1String(name)));
        };
        temperatureTests_.emplace_back(value("x"), value("y"), value("temperature"), value("tolerance"),
                                       value("time"));
    }
    return true;
}

void TestInformation::write(QDomDocument& document, QDomNode& root) const {
    if (!hasTestInformation_)
        return;
    QDomElement element = child(root, document, QStringLiteral("TestInformation"));
    QDomElement input = child(element, document, QStringLiteral("Input"));
    // These names must stay the ones read() looks for. Flags go out as 1 or 0 because read() takes
    // them through toInt(), where "true" would become 0.
    input.setAttribute(QStringLiteral("frequent"), frequent_);
    input.setAttribute(QStringLiteral("mode"), mode_);
    input.setAttribute(QStringLiteral("platform"), platform_);
    input.setAttribute(QStringLiteral("arch"), arch_);
    input.setAttribute(QStringLiteral("answerTol"), answerTol_);
    input.setAttribute(QStringLiteral("answerAccepted"), answerAccepted_);
    input.setAttribute(QStringLiteral("comments"), comments_);
    input.setAttribute(QStringLiteral("failOnDiagnosticWarning"), failOnDiagnosticWarning_ ? 1 : 0);
    QDomElement onlineElement = child(input, document, QStringLiteral("Online"));
    onlineElement.setAttribute(QStringLiteral("online"), online_ ? 1 : 0);
    onlineElement.setAttribute(QStringLiteral("answerTheory"), answerTheory_);
    onlineElement.setAttribute(QStringLiteral("section"), section_);
    onlineElement.setAttribute(QStringLiteral("subsection"), subsection_);
    onlineElement.setAttribute(QStringLiteral("discrepancy"), discrepancy_);
    if (temperatureTests_.empty())
        return;
    QDomElement checks = child(input, document, QStringLiteral("temperatureTests"));
    for (const TemperatureTest& t : temperatureTests_) {
        QDomElement test = child(checks, document, QStringLiteral("Test"));
        test.setAttribute(QStringLiteral("x"), t.x());
        test.setAttribute(QStringLiteral("y"), t.y());
        test.setAttribute(QStringLiteral("temperature"), t.temperature());
        test.setAttribute(QStringLiteral("tolerance"), t.tolerance());
        test.setAttribute(QStringLiteral("time"), t.time());
    }
}

bool TestInformation::isSkipped(int selection) const {
    // A test marked daily runs for nightly and is skipped for release and alwaysOnly; one marked
    // beforeRelease runs for release and is skipped for nightly and alwaysOnly. In mode, platform
    // and arch a 0 excludes nothing, and the one other value let through is 1, 1 and 2 in that
    // order.
    return frequent_ == never || (selection == nightly && frequent_ == beforeRelease) ||
           (selection == release && frequent_ == daily) || (selection == alwaysOnly && frequent_ != always) ||
           (mode_ != 0 && mode_ != 1) || (platform_ != 0 && platform_ != 1) || (arch_ != 0 && arch_ != 2);
}

// ---- results ----

QDomDocument TestInformation::resultsSkeleton() {
    // writeTestCase() looks for this exact nesting, testsuites holding testsuite, and records
    // nothing without it. The suite gets a new random name on each call.
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement suites = document.createElement(QStringLiteral("testsuites"));
    document.appendChild(suites);
    QDomElement suite = document.createElement(QStringLiteral("testsuite"));
    suites.appendChild(suite);
    suite.setAttribute(QStringLiteral("name"), QUuid::createUuid().toString());
    suite.setAttribute(QStringLiteral("timestamp"),
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
    return document;
}

void TestInformation::writeTestCase(QDomDocument& results, const QString& folderPath, const QString& testName,
                                    const QString& filePath, double answer, int elapsedMilliseconds,
                                    const QString& outcome, const QString& solverText,
                                    const QString& runOutput) const {
    QDomElement suite = results.firstChildElement(QStringLiteral("testsuites"))
                            .firstChildElement(QStringLiteral("testsuite"));
    if (suite.isNull())
        return;
    QDomElement testCase = child(suite, results, QStringLiteral("testcase"));
    testCase.setAttribute(QStringLiteral("name"), testName);
    testCase.setAttribute(QStringLiteral("classname"), QStringLiteral("win.64.gui.") + folderPath);
    testCase.setAttribute(QStringLiteral("time"), elapsedMilliseconds * 0.001);

    // Collected through all the checks and written at the end, so a test case gets at most one
    // failure element however many checks fail.
    QStringList failures;
    QStringList details;
    const QString answers = QStringLiteral("Actual answer %1 | Accepted answer %2 | Theoretical answer %3")
                                .arg(number(answer), number(answerAccepted_), number(answerTheory_));
    // "skip" writes a skipped element, an empty outcome writes neither element, and any other text
    // becomes the content of an error. An error does not end the method: the answer is still
    // checked and the details are still written.
    const bool skipped = outcome == QLatin1String("skip");
    if (skipped) {
        child(testCase, results, QStringLiteral("skipped"));
    } else if (!outcome.isEmpty()) {
        QDomElement error = child(testCase, results, QStringLiteral("error"));
        error.setAttribute(QStringLiteral("message"), QStringLiteral("Test crashed"));
        error.appendChild(results.createTextNode(outcome));
    }

    // A skipped test has no answer to check. A run that answered nothing (0 against an accepted
    // 0) has not passed: the not-a-number error fails the test.
    if (!skipped) {
        const double error = relativeError(answerAccepted_, answer);
        // The tolerance is in percent: with 0.01, accepted 1.5 against actual 1.5001 gives about
        // 0.0067 and passes, against 1.501 about 0.067 and fails. The comparison is negated
        // because NaN is not greater than anything, so a plain error > answerTol_ would let it
        // through.
        if (!(error <= answerTol_)) {
            failures << QStringLiteral("Actual answer %1 != accepted answer %2 (error = %3 > %4)")
                            .arg(number(answer), number(answerAccepted_), number(error), number(answerTol_));
            details << answers << QStringLiteral("Output: %1").arg(runOutput);
        }
        if (failOnDiagnosticWarning_ && !solverText.isEmpty()) {
            // Searches the lowered text, so "Warning" and "ERROR" count wherever they stand.
            const QString lower = solverText.toLower();
            if (lower.contains(QLatin1String("warning")) || lower.contains(QLatin1String("error"))) {
                failures << solverText;
                details << answers;
            }
        }
    }

    QDomElement detailsElement = child(testCase, results, QStringLiteral("details"));
    detailsElement.setAttribute(QStringLiteral("filePath"), filePath);
    const QString name = projectName();
    const std::pair<const char*, QString> rows[] = {
        {"time_now", QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))},
        {"answerAccepted", number(answerAccepted_)},
        {"answerActual", number(answer)},
        {"tolerance", number(answerTol_)},
        {"online", online_ ? QStringLiteral("true") : QStringLiteral("false")},
        {"name", name},
        {"answerTheory", number(answerTheory_)},
        {"section", section_},
        {"subsection", subsection_},
        {"discrepancy", number(discrepancy_)},
        {"projectName", name},
        {"projectComments", projectComments()},
    };
    // Each row becomes a detail element of its own with that single attribute, in the order of the
    // table.
    for (const auto& [attribute, value] : rows)
        child(detailsElement, results, QStringLiteral("detail"))
            .setAttribute(QLatin1String(attribute), value);

    QDomElement checks = child(testCase, results, QStringLiteral("temperatureTests"));
    checks.setAttribute(QStringLiteral("number"), static_cast<int>(temperatureTests_.size()));
    for (const TemperatureTest& t : temperatureTests_) {
        // Without a project the actual value counts as 0, which makes the error infinite for an
        // accepted temperature other than 0.
        const double actual = project_ ? project_->temperatureAt(t.x(), t.y(), t.time()) : 0.0;
        QDomElement test = child(checks, results, QStringLiteral("test"));
        test.setAttribute(QStringLiteral("x"), t.x());
        test.setAttribute(QStringLiteral("y"), t.y());
        test.setAttribute(QStringLiteral("temperatureAccepted"), t.temperature());
        test.setAttribute(QStringLiteral("tolerance"), t.tolerance());
        test.setAttribute(QStringLiteral("time"), t.time());
        test.setAttribute(QStringLiteral("temperatureActual"), actual);
        const double error = relativeError(t.temperature(), actual);
        // A point outside its tolerance adds a failure line of its own, and the points after it
        // are still checked and recorded.
        if (error > t.tolerance()) {
            failures << QStringLiteral(
                            "Actual temperature %1 != accepted temperature %2 (error = %3 > %4 at (%5, %6))")
                            .arg(number(actual), number(t.temperature()), number(error),
                                 number(t.tolerance()), number(t.x()), number(t.y()));
            details << QStringLiteral("Actual temperature %1 | Accepted temperature %2")
                           .arg(number(actual), number(t.temperature()));
        }
    }

    if (!failures.isEmpty()) {
        QDomElement failure = child(testCase, results, QStringLiteral("failure"));
        failure.setAttribute(QStringLiteral("message"), failures.join('\n'));
        failure.appendChild(results.createTextNode(details.join('\n')));
    }
}

// ---- texts ----

QString TestInformation::temperatureTestsText() const {
    QStringList lines;
    for (const TemperatureTest& t : temperatureTests_)
        lines << t.toString();
    return lines.join('\n');
}

void TestInformation::setTemperatureTestsText(const QString& text) {
    // The old tests are gone even when the text holds no usable line. Lines that isValid() refuses
    // are dropped without notice.
    temperatureTests_.clear();
    for (const QString& line : text.split('\n', Qt::KeepEmptyParts)) {
        if (line.isEmpty())
            continue;
        if (TemperatureTest::isValid(line))
            temperatureTests_.emplace_back(line);
    }
}

QString TestInformation::projectName() const { return project_ ? project_->name() : disabledName_; }

// Without a project the new name is dropped, and projectName() goes on answering the text that
// read() kept.
void TestInformation::setProjectName(const QString& name) {
    if (project_)
        project_->setName(name);
}

QString TestInformation::projectComments() const {
    return project_ ? project_->comments() : disabledComments_;
}

void TestInformation::setProjectComments(const QString& comments) {
    if (project_)
        project_->setComments(comments);
}

// The difference in percent of b, so the order matters: 8 and 10 give 20, while 10 and 8 give 25.
double TestInformation::percentDifference(double a, double b) { return std::fabs(b - a) / b * 100.0; }

} // namespace kfx
