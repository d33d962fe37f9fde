// The test modes of the command line: the regression run over project files, the editing of a
// file's test information and the expected-answer check after a command-line run.

#include "kfx/app/Application.h"
#include "kfx/app/Console.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/app/TestInformation.h"
#include "kfx/object/XmlWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <exception>

namespace kfx {

namespace {
QString regressionRunTr(const char* text) { return QCoreApplication::translate("kfx::Application", text); }

QString extension() {
    return Application::projectFileExtension().isEmpty() ? QStringLiteral("vireo")
                                                         : Application::projectFileExtension();
}

/// A line on standard output (the test modes run silently otherwise).
void writeLine(const QString& line) {
    const QByteArray text = (line + '\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fflush(stdout);
}

/// The file name without the text from its last "." on (a "." in a folder name does not count).
QString withoutExtension(const QString& fileName, QString* ext = nullptr) {
    const int slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    const int dot = fileName.lastIndexOf('.');
    if (dot <= slash) {
        if (ext)
            ext->clear();
        return fileName;
    }
    if (ext)
        *ext = fileName.mid(dot);
    return fileName.left(dot);
}
} // namespace

int Application::runRegressionTests() {
    const CommandLineOptions& o = *options_;
    const QString fileName = o.fileName();
    if (fileName.isEmpty())
        return 0;
    const QFileInfo target(fileName);
    if (target.isDir()) {
        const QDir folder(target.absoluteFilePath());
        for (const QString& name :
             folder.entryList({"*." + extension()}, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot))
            o.reRun(folder.absolutePath() + '/' + name);
        if (o.recursive())
            for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                o.reRun(folder.absolutePath() + '/' + name);
        return 0;
    }
    if (!target.isFile()) {
        writeLine("Cannot find " + fileName);
        return 0;
    }
    return runOneTest(fileName);
}

int Application::runOneTest(const QString& fileName) {
    const CommandLineOptions& o = *options_;
    // The results file and the run's outputs are checked before anything is written.
    if (const QStringList clashes = outputClashes(fileName, runOutputs()); !clashes.isEmpty()) {
        for (const QString& clash : clashes)
            writeLine(removeHtml(clash));
        writeLine(outputClashAdvice());
        return static_cast<int>(ExitCode::BadCommandLine);
    }
    setSilentMode(true);
    if (Settings* settings = this->settings())
        settings->setShowStartUpDialog(false);
    TestInformation record(project_);
    QDomDocument document;
    QString why;
    if (Project::readFileIntoDocument(fileName, document, &why)) {
        record.read(document.documentElement(), fileName);
    } else {
        record.read(QDomNode(), fileName);
        if (!record.hasTestInformation()) {
            writeLine("Cannot read the test " + fileName + ": " + why);
            return static_cast<int>(ExitCode::BadCommandLine);
        }
    }

    QString outcome;
    QString solverText;
    double answer = 0.0;
    if (record.isSkipped(o.frequency())) {
        outcome = QStringLiteral("skip");
    } else {
        try {
            openCommandLineFile();
            answer = run(&solverText);
        } catch (const std::exception& e) {
            outcome = QString::fromUtf8(e.what());
        } catch (int code) {
            outcome = QString::number(code);
        } catch (...) {
            outcome = QStringLiteral("Unknown exception");
        }
    }
    // The project opened for the run gives the test its name and comments.
    if (project_)
        record.setProject(project_);

    QString folderPath = QDir::current().relativeFilePath(QFileInfo(fileName).absolutePath());
    folderPath.replace('/', '.').replace('\\', '.');

    const QString resultsFile = o.xmlReportFile();
    QDomDocument results;
    QFile existing(resultsFile);
    bool parsed = false;
    if (!resultsFile.isEmpty() && existing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QByteArray bytes = existing.readAll();
        parsed = !bytes.trimmed().isEmpty() && results.setContent(bytes);
    }
    if (!parsed)
        results = TestInformation::resultsSkeleton();
    record.writeTestCase(results, folderPath, QFileInfo(fileName).fileName(), fileName, answer,
                         static_cast<int>(startTime_.elapsed()), outcome, solverText, outputText());
    // A test case that reaches no results file is reported, and the run fails.
    if (resultsFile.isEmpty()) {
        writeLine(regressionRunTr("No results file was named (-xr:file); the test case of %1 is lost.")
                      .arg(fileName));
        return static_cast<int>(ExitCode::RunFailed);
    }
    if (!Project::writeFileAtomically(resultsFile, writeXmlDocument(results, 1))) {
        writeLine(regressionRunTr("The results file %1 could not be written; the test case of %2 is lost.")
                      .arg(resultsFile, fileName));
        return static_cast<int>(ExitCode::RunFailed);
    }
    return 0;
}

int Application::runTestInformationEditor() {
    const QString fileName = options_->fileName();
    QDomDocument document;
    if (!Project::readFileIntoDocument(fileName, document))
        return static_cast<int>(ExitCode::RunFailed);
    QDomElement root = document.documentElement();
    TestInformation record(nullptr);
    record.read(root, fileName);
    const QDomElement old = root.firstChildElement(QStringLiteral("TestInformation"));
    if (!old.isNull())
        root.removeChild(old);
    // The window's editor where there is one; the record stays as read otherwise.
    messenger().editTestInformation(record);
    QDomNode rootNode = root;
    record.write(document, rootNode);
    return Project::writeDocument(document, fileName, true) ? static_cast<int>(ExitCode::Success)
                                                            : static_cast<int>(ExitCode::BadCommandLine);
}

QString Application::expectedAnswerLine(double answer, double expected, double seconds) {
    const double difference = std::fabs((expected - answer) * 100.0 / answer);
    // An answer of 0 gives an infinite (or, against 0, an undefined) difference: a failure.
    const bool pass = difference <= 0.1;
    return QString::number(answer, 'g', 6) + ',' + QString::number(difference, 'g', 6) + ',' +
           QString::number(seconds, 'g', 6) + (pass ? QStringLiteral(",PASS") : QStringLiteral(",FAIL"));
}

Application::CheckFiles Application::checkFileNames(const QString& fileName, bool propertyModified,
                                                    const QStringList& propertyTexts) {
    if (!propertyModified)
        return {fileName + QStringLiteral(".sol"), QString(), QString()};
    const QString texts = propertyNameText(propertyTexts, true);
    QString ext;
    const QString base = withoutExtension(fileName, &ext);
    return {base + texts + QStringLiteral(".sol"), base + texts + ext, fileName + QStringLiteral(".log")};
}

bool Application::checkExpectedAnswerFiles() {
    const CommandLineOptions& o = *options_;
    const CheckFiles files = checkFileNames(o.fileName(), o.propertyModified(), o.propertyTexts());
    const QString& checkFile = files.check;
    if (o.propertyModified()) {
        if (project_ && !project_->save(files.project, false))
            log(regressionRunTr("The modified project could not be saved to %1.").arg(files.project));
        QFile logFile(files.log);
        // The line keeps each value as given; only the file names leave out its separators.
        QString texts = o.propertyTexts().join(' ');
        texts.replace(':', QLatin1String("_key"));
        const QByteArray line =
            (QString::number(answer_, 'g', 6) + ", " + QTime::currentTime().toString() + ", " + texts + '\n')
                .toUtf8();
        if (!logFile.open(QIODevice::Append | QIODevice::Text) || logFile.write(line) != line.size())
            log(regressionRunTr("The check log %1 could not be written.").arg(logFile.fileName()));
    }
    const QString line = expectedAnswerLine(answer_, expectedAnswer_, startTime_.elapsed() * 0.001);
    if (!Project::writeFileAtomically(checkFile, line.toUtf8())) {
        log(regressionRunTr("The check file %1 could not be written.").arg(checkFile));
        return true;
    }
    return !line.endsWith(QLatin1String(",PASS"));
}

void Application::checkExpectedAnswer() { (void)checkExpectedAnswerFiles(); }

} // namespace kfx
