// The panes and service windows: the output pane and its link protocol, the diagnostic dialog,
// the report window, the support and start-up dialogs, the image mixer, the select-all line edit
// and the form's service commands (help index, units, first run, update).

#include "FormFixture.h"

#include "common/FileDialogAnswer.h"

#include "eng/Zone.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/ShownProject.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/object/List.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfxcore/Color.h"
#include "lic/AutoUpdate.h"
#include "ovk/DiagnosticDialog.h"
#include "ovk/ImageMixer.h"
#include "ovk/MainWidget.h"
#include "ovk/Output.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/SelectLineEdit.h"
#include "ovk/StartUpDialog.h"
#include "ovk/SupportDialog.h"
#include "ult/DiagnosticMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>
#include <QTreeWidget>

#include <memory>

namespace {

using ovktest::FormTest;

// Selects from the cell's first to its last cursor position, the anchor staying at the start, and
// returns that selection. An empty cell has both positions in one place and gives an empty string.
QString cellText(QTextTable* table, int row, int column) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

TEST_F(FormTest, OutputTablesRowsAndCells) {
    ovk::Output* output = form->output();
    // The form's application feeds the same pane that `output` points to, so the table started
    // through it is the one openTable returns. The pointer is asserted because the checks below
    // dereference it.
    app->startOutputTable({"a", "b", "c"});
    QTextTable* table = output->openTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 1) << "the header fills the first row";
    EXPECT_EQ(cellText(table, 0, 1), "b");
    app->addOutputTableRow({"1", "2", "3"});
    EXPECT_EQ(table->rows(), 2);
    // The second argument is the starting column, counted from 0, and the cells go into the last
    // row. Each text is put in front of what the cell holds: column 1 had "2" and becomes "x2",
    // column 2 had "3" and becomes "y3". The third text would fall in column 3 of a table whose
    // last column is 2, so it is dropped.
    app->setOutputTableCells({"x", "y", "dropped"}, 1);
    EXPECT_EQ(cellText(table, 1, 0), "1");
    EXPECT_EQ(cellText(table, 1, 1), "x2");
    EXPECT_EQ(cellText(table, 1, 2), "y3");

    output->startTable(4);
    output->addRow({"h1", "h2", "h3", "h4"});
    // A row of one text in a table of several columns is merged across the full width, here 4. The
    // row of two texts added later is not merged: it fills columns 0 and 1 and leaves the others
    // empty.
    output->addRow({"spanning"});
    QTextTable* wide = output->openTable();
    EXPECT_EQ(wide->cellAt(1, 0).columnSpan(), 4);
    output->addRow({"p", "q"});
    EXPECT_EQ(cellText(wide, 2, 1), "q");
    EXPECT_EQ(cellText(wide, 2, 3), "");

    // Plain log text closes the open table. A row added after that has no table to go into and is
    // written as a line of its texts joined by ", ".
    app->log("after the table");
    EXPECT_EQ(output->openTable(), nullptr);
    output->addRow({"joined", "line"});
    EXPECT_TRUE(output->plainText().endsWith("joined, line"));
    EXPECT_FALSE(output->copyAction()->isEnabled());
    output->clear();
    EXPECT_TRUE(output->plainText().isEmpty());
}

TEST_F(FormTest, OutputLinksShowNamesLiterallyAndSelectByKey) {
    auto* zone = new eng::Zone();
    project->parts.add(zone);
    // The name holds a tag, an ampersand and quotes, which would change the look of the message or
    // end the link's attribute early if they entered the pane's HTML unescaped.
    zone->setName(R"(<b>Clay</b> & "A")");
    app->log("Zone " + kfx::Project::objectLink(*zone, zone->name()) + " is weak.");
    ovk::Output* output = form->output();
    EXPECT_TRUE(output->plainText().contains(R"(Zone <b>Clay</b> & "A" is weak.)"))
        << output->plainText().toStdString();

    // The link is read from the HTML the document exports, from "zone:" up to the quote that
    // closes the attribute. indexOf gives -1 when there is no such link, so the position is
    // asserted before mid uses it.
    const QString anchor = output->browser()->document()->toHtml();
    const int href = static_cast<int>(anchor.indexOf("zone:"));
    ASSERT_GE(href, 0);
    const QString link = anchor.mid(href, anchor.indexOf('"', href) - href);
    EXPECT_EQ(link, QStringLiteral("zone:%1").arg(zone->key()));
    // Setting the source takes the place of a click. The pane treats the address as a command that
    // selects the zone, and its text must still be there afterwards.
    output->browser()->setSource(QUrl(link));
    EXPECT_TRUE(kfx::shownSelection().contains(zone));
    EXPECT_TRUE(output->plainText().contains("is weak.")) << "the pane never navigates";

    // A name link still finds a zone of that name; an unknown one selects nothing.
    kfx::shownSelection().clear();
    // The selection is emptied before each dispatch, so a zone left selected by the step before
    // cannot satisfy the check. These addresses carry no "zone:" prefix and are looked up as
    // names.
    zone->setName("Sand");
    ovk::Output::dispatchLink(QUrl("Sand"));
    EXPECT_TRUE(kfx::shownSelection().contains(zone));
    kfx::shownSelection().clear();
    ovk::Output::dispatchLink(QUrl("Gravel"));
    EXPECT_TRUE(kfx::shownSelection().isEmpty());
}

TEST_F(FormTest, OutputFullMessagesAreShownByIndexAndClearedWithThePane) {
    // The long texts sit in a static list that the message box and the pane's clear both work on.
    // Links count from 0, so "fullmsg:1" shows the second text.
    ovk::Output::fullMessages() = QStringList{"first long text", "second long text"};
    QString shown;
    // The answer is set up before the link is dispatched, because a modal box holds up the call
    // that opens it until something closes it.
    ovktest::answerNextModal([&shown](QWidget* modal) {
        shown = qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    ovk::Output::dispatchLink(QUrl("fullmsg:1"));
    EXPECT_EQ(shown, "second long text");
    form->output()->clear();
    EXPECT_TRUE(ovk::Output::fullMessages().isEmpty());
    // The pane's clear has emptied the list, so even index 0 is now out of range. No answer is set
    // up here, since no box is expected.
    ovk::Output::dispatchLink(QUrl("fullmsg:0"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "an index outside the list shows nothing";
}

TEST(DiagnosticDialog, CountsExpansionAndTheStoredLevel) {
    // The settings are shared by the whole process. They are cleared at the start, so that the
    // dialog shows its defaults, and again at the end, so that the level stored here does not
    // reach other tests.
    kfx::Settings::qSettings().clear();
    ult::Settings::resetLayerSettings();
    {
        ovk::DiagnosticDialog dialog;
        // With no messages the information row is open and the level combo stands at its default,
        // index 1. The second dialog is compared with this state.
        dialog.updateCounts(DiagnosticMessages());
        EXPECT_EQ(dialog.informationRow()->text(0), "Information (0)");
        EXPECT_EQ(dialog.warningRow()->text(0), "Warning (0)");
        EXPECT_EQ(dialog.errorRow()->text(0), "Error (0)");
        EXPECT_TRUE(dialog.informationRow()->isExpanded());
        EXPECT_EQ(dialog.levelCombo()->currentIndex(), 1);
    }
    // Level 0 counts as information and level 1 as a warning: three adds at 0 give "Information
    // (3)" and one at 1 gives "Warning (1)". The level three message raises neither count. With a
    // warning present, the information row starts closed and the warning row open.
    DiagnosticMessages messages;
    messages.add("a warning with <a href='sec:x'>a link</a>", 1);
    for (int i = 0; i < 3; ++i)
        messages.add("information", 0);
    messages.add("level three", 3);
    ovk::DiagnosticDialog dialog;
    dialog.updateCounts(messages);
    EXPECT_EQ(dialog.informationRow()->text(0), "Information (3)");
    EXPECT_FALSE(dialog.informationRow()->isExpanded());
    EXPECT_EQ(dialog.warningRow()->text(0), "Warning (1)");
    EXPECT_TRUE(dialog.warningRow()->isExpanded());
    // The message is shown by a label set on the row's child item, not by the item's own text. The
    // cast gives null for any other kind of widget, hence the assertion before the label is used.
    auto* label = qobject_cast<QLabel*>(dialog.tree()->itemWidget(dialog.warningRow()->child(0), 0));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->openExternalLinks()) << "links go through the window's link protocol";

    // Cancel must leave the stored level alone. Nothing has been written yet, so the read falls
    // back to the 1 passed as its default. Ok then stores the combo's index 2, and that read
    // passes no default, so a missing value would come back as 0 and fail.
    dialog.addCancelButton();
    dialog.levelCombo()->setCurrentIndex(2);
    dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(kfx::Settings::qSettings().value("/defaultOptions/onSolveWarningDisplayLevel", 1).toInt(), 1);
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(kfx::Settings::qSettings().value("/defaultOptions/onSolveWarningDisplayLevel").toInt(), 2);
    kfx::Settings::qSettings().clear();
    ult::Settings::resetLayerSettings();
}

// ---------------------------------------------------------------------------------------------
// The report window

/// Writes an RTF file when asked, unless told to fail.
class FakeRtfWriter : public kfx::ReportGenerator {
public:
    // The content calls do nothing: the tests that use this writer look at whether a file appears
    // and how it begins, not at the report's text.
    void addTable(kfx::ReportTable*) override {}
    void addImageLink(const QString&) override {}
    void addImage(const QString&) override {}
    void addLineBreak() override {}
    void addNewLine() override {}
    void addText(const QString&, int, const kfx::Color&, int) override {}
    // Success needs both an opened file and bytes written, so a folder without write permission
    // makes this return false. The file is closed when `file` goes out of scope, so the caller can
    // read it as soon as this returns.
    bool generate(const QString& fileName, const QString&, const QString&) override {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write("{\\rtf1 Report}") > 0;
    }
};

// Overrides the two steps that would reach outside the test, opening a file in another program and
// asking for a printer, and records them instead. askPrinter answers false, as a cancelled dialog
// would, so nothing is sent to a printer.
class RecordingReportWindow : public ovk::ReportViewWindow {
public:
    QStringList opened;
    int printDialogs = 0;

protected:
    void openDocument(const QString& fileName) override { opened << fileName; }
    bool askPrinter(QPrinter&) override {
        ++printDialogs;
        return false;
    }
};

class ReportWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The data folder is pointed at the temporary one before the format path is asked for and
        // the report is made, so that what they derive from it lies there and not in the user's
        // own folder.
        kfx::ReportData::userDataFolder() = data.path();
        const QDir format(kfx::ReportData::formatPath(nullptr));
        ASSERT_TRUE(QDir().mkpath(format.path()));
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(format.filePath("logo.png")));
        QFile css(format.filePath("report.css"));
        ASSERT_TRUE(css.open(QIODevice::WriteOnly));
        css.write("h1 { color: black; }");
        css.close();
        report = std::make_unique<kfx::ReportData>();
        QFile html(report->htmlReportPath().toQString());
        ASSERT_TRUE(html.open(QIODevice::WriteOnly | QIODevice::Text));
        // The page is written by hand, with no generator involved. Other tests depend on its
        // wording: "Adequacy" occurs exactly twice for the search test, and the picture is named
        // by a relative path for the web page test.
        html.write("<html><body><h1>Analysis Report</h1><p>Adequacy factor 1.234</p><img src=\"logo.png\">"
                   "<p>Adequacy again</p></body></html>");
        html.close();
        // Only RTF gets a writer here. The PDF and web page saves work although the factory gives
        // null for those formats, so they do not depend on it.
        kfx::ReportData::setGeneratorFactory([](int format) -> std::unique_ptr<kfx::ReportGenerator> {
            if (format == kfx::ReportData::Rtf)
                return std::make_unique<FakeRtfWriter>();
            return nullptr;
        });
        window.showReport(report.get());
    }
    void TearDown() override {
        // The factory and the data folder are static and would outlast this fixture, so both are
        // reset before the base class takes down the form.
        kfx::ReportData::setGeneratorFactory(nullptr);
        kfx::ReportData::userDataFolder().clear();
        FormTest::TearDown();
    }
    // Members are destroyed in reverse order: the window goes first, then the report it was given
    // as a raw pointer, and last the temporary folders. Keep the window declared after the report.
    QTemporaryDir data;
    QTemporaryDir out;
    std::unique_ptr<kfx::ReportData> report;
    RecordingReportWindow window;
};

TEST_F(ReportWindowTest, PdfIsWrittenOpenedAndPrintedOnlyOnce) {
    EXPECT_TRUE(window.textEdit()->toPlainText().contains("Adequacy factor 1.234"));
    const QString pdf = QDir(out.path()).filePath("a.pdf");
    ASSERT_TRUE(window.saveFile(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");
    // The whole list is compared, so this checks both the path and that the file was opened once.
    // Saving a PDF also makes it the current file and marks it up to date, which filePrint relies
    // on below.
    EXPECT_EQ(window.opened, QStringList{pdf});
    EXPECT_EQ(window.currentFileName(), pdf);
    EXPECT_TRUE(window.isPdfUpToDate());
    // An up-to-date PDF is printed without writing it again.
    window.filePrint();
    EXPECT_EQ(window.printDialogs, 1);
    EXPECT_EQ(window.opened.size(), 1);
}

TEST_F(ReportWindowTest, PrintingANewReportWritesTheDefaultPdf) {
    // No PDF has been saved yet, so printing first writes one to the default path. That file is
    // also handed to openDocument, and the printer is asked for once.
    window.filePrint();
    EXPECT_EQ(window.opened, QStringList{ovk::ReportViewWindow::defaultPdfPath()});
    EXPECT_EQ(window.printDialogs, 1);
}

TEST_F(ReportWindowTest, AFolderThatCannotBeWrittenIsReportedAndNothingOpensOrPrints) {
    const QString locked = QDir(out.path()).filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // The owner keeps read and enter rights but loses write. Root is not bound by these bits, so
    // the folder is tested again and the test is skipped if it can still be written.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "the folder stays writable (running as root)";
    QStringList reported;
    auto record = [&reported](QWidget* modal) {
        reported << qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    };
    // An answer serves one modal window, so it is set up again before each save. The three names
    // cover the PDF, RTF and web page paths, and each must report its failure once and return
    // false.
    ovktest::answerNextModal(record);
    EXPECT_FALSE(window.saveFile(QDir(locked).filePath("a.pdf")));
    ovktest::answerNextModal(record);
    EXPECT_FALSE(window.saveFile(QDir(locked).filePath("a.rtf")));
    ovktest::answerNextModal(record);
    EXPECT_FALSE(window.saveFile(QDir(locked).filePath("report.html")));
    EXPECT_EQ(reported.size(), 3);
    EXPECT_TRUE(window.opened.isEmpty());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The page's folder holds the pictures it shows: a block picture an earlier report left in the
// format folder (756 of them, 5.4 MB, beside a report without free bodies) stays behind.
TEST_F(ReportWindowTest, WebPageCompleteCarriesItsPictures) {
    // This picture lies in the same folder as logo.png, but the page has no reference to it. That
    // is the difference the copy has to notice.
    QImage block(4, 4, QImage::Format_RGB32);
    block.fill(Qt::blue);
    ASSERT_TRUE(block.save(QDir(kfx::ReportData::formatPath(nullptr)).filePath("Solid12.png")));
    const QString page = QDir(out.path()).filePath("report.html");
    ASSERT_TRUE(window.saveFile(page));
    // The folder's name comes from the page's: "report.html" gives "report_files". The style sheet
    // is expected in it although the fixture's page does not refer to one.
    const QDir images(QDir(out.path()).filePath("report_files"));
    EXPECT_TRUE(images.exists("logo.png"));
    EXPECT_TRUE(images.exists("report.css"));
    EXPECT_FALSE(images.exists("Solid12.png")) << "the page does not show it";
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The picture's address must be rewritten to point into that folder, relative to the page, so
    // that the page and its folder can be moved together.
    EXPECT_TRUE(html.contains("<img src=\"report_files/logo.png\"")) << html.toStdString();
    EXPECT_FALSE(html.contains("<img src=\"logo.png\""));
    // Saving again under the same name uses the folder again.
    EXPECT_TRUE(window.saveFile(page));

    const QString rtf = QDir(out.path()).filePath("a.rtf");
    ASSERT_TRUE(window.saveFile(rtf));
    // The list holds the RTF alone although the page was saved twice before it, which shows that a
    // saved web page is not opened.
    EXPECT_EQ(window.opened, QStringList{rtf});
    EXPECT_TRUE(window.currentFileName().isEmpty()) << "only a PDF becomes the current file";
}

// Save As with the RTF type chosen and "slope_report.html" typed wrote "slope_report.html.rtf" and
// opened it in the word processor. A name ending in an extension the dialog offers is written in
// that format under the name as typed (a web page is not opened); a name ending in another of the
// program's file types has it replaced; any other name gets the chosen type's extension.
TEST_F(ReportWindowTest, SaveAsWritesTheFormatOfTheTypedExtensionUnderOneExtension) {
    QAction* saveAs = nullptr;
    // The action is found by its text, mnemonic ampersand included, so renaming the menu entry
    // makes the assertion below fail.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == "Save &As...")
            saveAs = action;
    ASSERT_NE(saveAs, nullptr);
    const QDir here(out.path());
    const char* rtf = "Rich Text Format";
    const char* web = "Web Page, complete";
    const char* pdf = "pdf file";
    // Each case gives the typed name, the chosen type, the expected file, how its content begins
    // and whether it is opened. In "v1.5" the ".5" is not a known extension, so ".pdf" is added to
    // give "v1.5.pdf"; in "picture.png" the ".png" is known but not offered, so it gives way to
    // ".rtf". "plain" appears twice with different types and so gives two files.
    const struct {
        const char* typed;
        const char* type;
        const char* written;
        const char* startsWith;
        bool opened;
    } cases[] = {
        {"slope_report.html", rtf, "slope_report.html", "<!DOCTYPE", false},
        {"plain", rtf, "plain.rtf", "{\\rtf1", true},
        {"plain", web, "plain.html", "<!DOCTYPE", false},
        {"Upper.RTF", pdf, "Upper.RTF", "{\\rtf1", true},
        {"printed.pdf", rtf, "printed.pdf", "%PDF", true},
        {"v1.5", pdf, "v1.5.pdf", "%PDF", true},
        {"picture.png", rtf, "picture.rtf", "{\\rtf1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as " + c.type);
        window.opened.clear();
        const QString written = here.filePath(QString::fromLatin1(c.written));
        // The returned flag tells whether the dialog appeared and was answered. Without it, a
        // missing dialog would show up only as a missing file.
        const auto answered = ovktest::answerNextModal([&](QWidget* modal) {
            EXPECT_TRUE(vireo::test::chooseTypeAndName(qobject_cast<QFileDialog*>(modal), c.type,
                                                       here.filePath(QString::fromLatin1(c.typed))));
        });
        saveAs->trigger();
        EXPECT_TRUE(*answered);
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written;
        // Nine bytes are enough for the longest expected beginning, "<!DOCTYPE"; the shorter ones
        // are compared as prefixes of what was read.
        EXPECT_TRUE(file.read(9).startsWith(c.startsWith)) << c.written;
        EXPECT_EQ(window.opened, c.opened ? QStringList{written} : QStringList());
    }
    // A doubled extension such as "slope_report.html.rtf" would have two dots and fail the count;
    // "v1.5.pdf" rightly has two. Seven cases must leave seven files. The pages' picture folders
    // are not listed, as only files are asked for.
    const QStringList files = here.entryList(QDir::Files);
    for (const QString& name : files)
        EXPECT_EQ(name.count('.'), name.startsWith("v1.5") ? 2 : 1) << name.toStdString();
    EXPECT_EQ(files.size(), 7) << files.join(' ').toStdString();
}

/// A report of a heading, a text with a number and a small table, written by the real writers.
class SmallReport : public kfx::ReportData {
public:
    void generate() override {
        kfx::ReportGenerator* out = generator();
        out->addText(QStringLiteral("Analysis Report"), 1, kfx::Color(0, 0, 0, 255), 16);
        out->addNewLine();
        // The escaped bytes are the UTF-8 forms of the Greek phi and the degree sign. Braces and
        // the backslash are control characters in RTF, so they reach the reader only if the writer
        // escapes them.
        out->addText(QString::fromUtf8("Adequacy factor 1.234, \xcf\x86 = 30\xc2\xb0 {C:\\soil}"), 0,
                     kfx::Color(0, 0, 0, 255), 10);
        out->addNewLine();
        // The report keeps ownership: addTable gets a plain pointer, and the table is freed when
        // generate returns. A failed ASSERT_NE leaves generate, not the test that called it.
        std::unique_ptr<kfx::ReportTable> table = createTable(true);
        ASSERT_NE(table, nullptr);
        table->addRow(createTextRow(table.get(), {QStringLiteral("Face"), QStringLiteral("Length")},
                                    kfx::HeaderRow, 300));
        table->addRow(
            createTextRow(table.get(), {QStringLiteral("AB"), QStringLiteral("2.5")}, kfx::OrdinaryRow, 300));
        table->setColumnWidths({1.0f, 1.0f});
        out->addTable(table.get());
        out->addNewLine();
    }
};

/// The summary's tables of an empty project: the comments and the references left empty.
class EmptyDetailsReport : public kfx::ReportData {
public:
    void generate() override {
        std::unique_ptr<kfx::ReportTable> comments = createTable(true);
        ASSERT_NE(comments, nullptr);
        comments->addRow(createTextRow(comments.get(), {QStringLiteral("Comments")}, kfx::HeaderRow, 300));
        // The null string makes a row with no text, so nothing in the cell can hold the table open
        // and its width must come from the table itself.
        comments->addRow(createTextRow(comments.get(), {QString()}, kfx::OrdinaryRow, 300));
        comments->setColumnWidths({1.0f});
        generator()->addTable(comments.get());
        std::unique_ptr<kfx::ReportTable> references = createTable(true);
        references->addRow(createTextRow(references.get(),
                                         {QStringLiteral("Reference #"), QStringLiteral("Location")},
                                         kfx::HeaderRow, 300));
        references->addRow(createTextRow(references.get(), {QString(), QString()}, kfx::OrdinaryRow, 300));
        references->setColumnWidths({1.0f, 1.0f});
        generator()->addTable(references.get());
    }
};

// Empty Comments and Reference tables shrank to narrow boxes in the web page the report view
// saves: the view keeps each table's width, and the saved page says it.
TEST_F(ReportWindowTest, EmptyTablesSpanTheSavedWebPage) {
    // The fixture's factory has no writer for HTML, so the real ones are registered before the
    // report is written. showReport then loads the page from the report's own path.
    kfx::registerReportWriters();
    EmptyDetailsReport empty;
    ASSERT_TRUE(empty.writeReport(kfx::ReportData::Html, empty.htmlReportPath().toQString(), false));
    window.showReport(&empty);
    const QString page = QDir(out.path()).filePath("empty.html");
    ASSERT_TRUE(window.saveFile(page));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const QRegularExpression table(QStringLiteral("<table[^>]*>"));
    int tables = 0;
    // The pattern takes each opening table tag up to its first ">". The count is checked after the
    // loop because a page without tables would pass through it with no check made.
    for (auto it = table.globalMatch(html); it.hasNext(); ++tables) {
        const QString start = it.next().captured(0);
        EXPECT_TRUE(start.contains("width=\"100%\"")) << start.toStdString();
    }
    EXPECT_EQ(tables, 2);
    // `empty` is a local and ends with this test while the window belongs to the fixture, so the
    // window is given back a report that lives longer.
    window.showReport(report.get());
}

/// A program on the search path, empty when missing.
QString paneReader(const QString& name) { return QStandardPaths::findExecutable(name); }

// The window's RTF, written by the real writer, reads in LibreOffice: converted to PDF, its text
// holds the heading, the number, the Greek letter, the braces and backslash, and the table cells.
TEST_F(ReportWindowTest, TheSavedRtfReadsInLibreOffice) {
    const QString soffice = paneReader(QStringLiteral("soffice"));
    const QString pdftotext = paneReader(QStringLiteral("pdftotext"));
    // Missing programs fail the test, they do not skip it. The message names the packages that
    // provide them.
    ASSERT_FALSE(soffice.isEmpty() || pdftotext.isEmpty()) << "libreoffice-writer-nogui, poppler-utils";
    kfx::registerReportWriters();
    SmallReport small;
    window.showReport(&small);
    const QDir here(out.path());
    const QString rtf = here.filePath(QStringLiteral("report.rtf"));
    ASSERT_TRUE(window.saveFile(rtf));
    EXPECT_EQ(window.opened, QStringList{rtf});

    // Runs a program in the test's folder and returns whether it succeeded, along with its output.
    // Success means that it ended within 300000 ms (five minutes) with exit code 0; one that
    // cannot be started counts as failed. Error output is merged into the text so that it appears
    // in the assertion messages.
    const auto run = [&here](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(here.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool ended = process.waitForFinished(300000);
        return std::pair{ended && process.exitCode() == 0, QString::fromUtf8(process.readAll())};
    };
    const auto [converted, log] = run(
        soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                  QStringLiteral("-env:UserInstallation=file://") + here.filePath(QStringLiteral("office")),
                  QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  here.filePath(QStringLiteral("pdf")), rtf});
    ASSERT_TRUE(converted) << log.toStdString();
    const QString pdf = here.filePath(QStringLiteral("pdf/report.pdf"));
    // The converter keeps the base name, so report.rtf becomes pdf/report.pdf. The file is checked
    // as well as the exit code, as later steps need it to exist.
    ASSERT_TRUE(QFile::exists(pdf)) << log.toStdString();
    const QString text = here.filePath(QStringLiteral("report.txt"));
    ASSERT_TRUE(run(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, text}).first);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(file.readAll());
    // Each piece is looked for on its own, so the order and spacing in which the text tool lays
    // out the table cells do not matter.
    for (const QString& expected :
         {QStringLiteral("Analysis Report"),
          QString::fromUtf8("Adequacy factor 1.234, \xcf\x86 = 30\xc2\xb0"), QStringLiteral("{C:\\soil}"),
          QStringLiteral("Face"), QStringLiteral("Length"), QStringLiteral("AB"), QStringLiteral("2.5")})
        EXPECT_TRUE(words.contains(expected)) << expected.toStdString() << " in " << words.toStdString();
    window.showReport(report.get());
}

/// Whether the process runs (a zombie, ended and waiting for its parent to reap it, does not).
bool paneProcessRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int close = static_cast<int>(text.lastIndexOf(')'));
    return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z';
}

// Saving an RTF report started the desktop's viewer and left it to run: where the handler was a
// headless office suite, it ran on with no window long after. The viewer starts without holding
// up the save, only for the files that are opened, and what of it still runs ends with the window.
TEST_F(ReportWindowTest, AViewerStartedForASavedReportEndsWithTheWindow) {
    const QDir here(out.path());
    // A viewer that never ends by itself and runs a helper of its own, as an office suite does.
    const QString pids = here.filePath(QStringLiteral("viewer.pids"));
    const QString script = here.filePath(QStringLiteral("viewer.sh"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // $$ is the shell's process id and $! that of the sleep it put in the background. Both are
        // written to a ".part" file that is then renamed, so the test cannot find the file half
        // written. The final wait keeps the shell running as long as its helper. One arg call
        // replaces each %1.
        file.write(QStringLiteral("sleep 600 &\necho $$ $! > '%1.part'\nmv '%1.part' '%1'\nwait\n")
                       .arg(pids)
                       .toUtf8());
    }
    // This test needs the real openDocument, so it does not use the recording window. The pointer
    // lets it end the window at a chosen moment, before the checks.
    auto viewer = std::make_unique<ovk::ReportViewWindow>();
    viewer->setOpenerProgram(QStringLiteral("/bin/sh"), {script});
    viewer->showReport(report.get());

    ASSERT_TRUE(viewer->saveFile(here.filePath(QStringLiteral("page.html"))));
    // The pause gives a viewer started by mistake time to write its file; checking at once could
    // pass too early.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(pids)) << "a web page is not opened";

    ASSERT_TRUE(viewer->saveFile(here.filePath(QStringLiteral("report.rtf"))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pids), 10000);
    QFile file(pids);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds two numbers and a newline. simplified removes the newline, so the split gives
    // exactly the shell's id and the helper's.
    const QStringList started = QString::fromLatin1(file.readAll()).simplified().split(' ');
    ASSERT_EQ(started.size(), 2);
    for (const QString& pid : started)
        EXPECT_TRUE(paneProcessRuns(pid.toLongLong())) << "the viewer runs while the window is open";

    viewer.reset();
    // The window's end signals the viewer's whole group; each process dies when the system gets
    // to it, which on a busy machine is a moment after the signal was sent.
    for (const QString& pid : started) {
        const bool ended = QTest::qWaitFor([&pid] { return !paneProcessRuns(pid.toLongLong()); }, 5000);
        EXPECT_TRUE(ended) << "process " << pid.toStdString() << " outlived the window";
    }
}

TEST_F(ReportWindowTest, FindMovesFromMatchToMatch) {
    // Opens the find dialog, searches for the text and returns what the message box said, or an
    // empty string when a match was found. Two answers are set up: the first fills in the dialog
    // and presses Find, the second reads the message box that may follow.
    auto find = [this](const QString& text) {
        QString message;
        auto answered = ovktest::answerNextModal([text](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->setText(text);
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == "&Find")
                    button->click();
        });
        ovktest::answerNextModal([&message](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                box->close();
            }
        });
        window.openFindDialog();
        QApplication::processEvents();
        return message;
    };
    // The page has "Adequacy" twice, and the search ignores case. The first search finds one, the
    // second moves on to the other, and the third reports no match: it does not start again from
    // the top. An empty text is reported in the same way.
    EXPECT_EQ(find("adequacy"), "");
    const int first = window.textEdit()->textCursor().position();
    EXPECT_EQ(find("ADEQUACY"), "");
    EXPECT_GT(window.textEdit()->textCursor().position(), first);
    EXPECT_EQ(find("adequacy"), "Text not found.");
    EXPECT_EQ(find(""), "Text not found.");
}

// ---------------------------------------------------------------------------------------------
// Dialogs

TEST_F(FormTest, SupportDialogLeavesPartialDirectionsAndUndoesInOneStep) {
    auto* fixedX = new eng::Zone();
    auto* freeX = new eng::Zone();
    project->parts.add(fixedX);
    project->parts.add(freeX);
    // One zone is fixed in X and Y and the other in neither, so both boxes start partial. Z is
    // free in both and its box starts unchecked.
    fixedX->support()->fixX();
    fixedX->support()->fixY();
    kfx::shownSelection().select(fixedX);
    kfx::shownSelection().select(freeX);

    ovk::SupportDialog dialog;
    EXPECT_EQ(dialog.xCheckBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog.yCheckBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog.zCheckBox()->checkState(), Qt::Unchecked);
    // isHidden is asked because the dialog has not been shown: isVisible would be false for each
    // of its boxes and prove nothing about this one.
    EXPECT_TRUE(dialog.zCheckBox()->isHidden());
    // Y decided by the user: fixed for both. X left partial: each zone keeps its own. The hidden
    // Z box is not applied even when checked.
    dialog.yCheckBox()->setCheckState(Qt::Checked);
    dialog.zCheckBox()->setCheckState(Qt::Checked);
    const int undoBefore = kfx::shownHistory().undoCount();
    dialog.okButton()->click();
    EXPECT_TRUE(fixedX->support()->isXFixed());
    EXPECT_FALSE(freeX->support()->isXFixed());
    EXPECT_TRUE(freeX->support()->isYFixed());
    EXPECT_FALSE(freeX->support()->isZFixed());
    // Two zones are changed, but the history grows by one step. Undoing it frees Y again in the
    // second zone and leaves the first fixed, as it was before the dialog.
    EXPECT_EQ(kfx::shownHistory().undoCount(), undoBefore + 1);
    kfx::shownHistory().undo(1);
    EXPECT_FALSE(freeX->support()->isYFixed());
    EXPECT_TRUE(fixedX->support()->isYFixed());

    ovk::SupportDialog cancelled;
    cancelled.xCheckBox()->setCheckState(Qt::Checked);
    cancelled.cancelButton()->click();
    EXPECT_FALSE(freeX->support()->isXFixed());
}

TEST(StartUpDialog, RecentChoiceNeedsAnItemAndTheCheckBoxWritesAtOnce) {
    kfx::Settings::qSettings().clear();
    kfx::RecentFiles recent;
    {
        ovk::StartUpDialog empty;
        empty.show();
        EXPECT_FALSE(empty.openRecentFileRadioButton()->isEnabled());
        EXPECT_EQ(empty.recentFilesListWidget()->count(), 0);
    }
    // The dialog is not given `recent`, yet it lists these files, so they are added before it is
    // made. The newest comes first: "two" was added last and stands at index 0.
    recent.addFile("/p/one.vireo");
    recent.addFile("/p/two.vireo");
    ovk::StartUpDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.recentFilesListWidget()->count(), 2);
    EXPECT_EQ(dialog.recentFilesListWidget()->item(0)->text(), "/p/two.vireo");
    EXPECT_TRUE(dialog.newProjectRadioButton()->isChecked());
    // Choosing to open a recent file is not enough for OK; a file must be selected too. Going back
    // to a new project clears the selection.
    dialog.openRecentFileRadioButton()->setChecked(true);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QListWidget* list = dialog.recentFilesListWidget();
    // Mouse events of a list go to its viewport, and visualItemRect gives the item's place in the
    // viewport's coordinates. The dialog has been shown by now, so the list is laid out.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(list->item(1)->isSelected());
    dialog.newProjectRadioButton()->setChecked(true);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    dialog.showDlgCheckBox()->setChecked(false);
    EXPECT_FALSE(kfx::Settings::qSettings().value("/defaultOptions/showStartUpDialog").toBool());
    EXPECT_TRUE(dialog.windowTitle().startsWith("Welcome to "));
    // Clearing the store does not reach a value the settings object already holds, so the start-up
    // flag is loaded again for the tests that follow.
    kfx::Settings::qSettings().clear();
    kfx::Settings::instance()->loadShowStartUpDialog();
}

TEST(SmallWidgets, ImageMixerAndSelectAllLineEdit) {
    QTemporaryDir folder;
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    QImage mask(4, 4, QImage::Format_Grayscale8);
    // The mask is black except for one white pixel at (1, 1). White takes the given colour at full
    // opacity and black becomes transparent. The colour's own alpha of 10 is not used: the pixel
    // comes out at 255.
    mask.fill(0);
    mask.setPixel(1, 1, qRgb(255, 255, 255));
    const QString sourcePath = QDir(folder.path()).filePath("source.png");
    const QString maskPath = QDir(folder.path()).filePath("mask.png");
    ASSERT_TRUE(source.save(sourcePath));
    ASSERT_TRUE(mask.save(maskPath));
    const kfx::Color red(255, 0, 0, 10);
    const QImage mixed = ovk::ImageMixer::mixImages(sourcePath, maskPath, &red);
    ASSERT_FALSE(mixed.isNull());
    EXPECT_EQ(QColor(mixed.pixel(1, 1)).red(), 255);
    EXPECT_EQ(qAlpha(mixed.pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(mixed.pixel(0, 0)), 0);
    const int before = kfx::diagnosticCount();
    // A source that cannot be read gives a null image and adds exactly one diagnostic. The colour
    // is left out here, as it is optional.
    EXPECT_TRUE(ovk::ImageMixer::mixImages(QDir(folder.path()).filePath("none.png"), maskPath).isNull());
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);

    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new ovk::SelectLineEdit(&window);
    other->move(0, 40);
    edit->setText("12.5");
    window.show();
    QApplication::setActiveWindow(&window); // focus moves only inside the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The other edit takes the focus first, so the first click brings the focus to the tested edit
    // and selects its text. The second click finds it already focused and drops the selection.
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(edit->selectedText(), "12.5");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_FALSE(edit->hasSelectedText()) << "a second click places the cursor";
}

// The central widget is reduced to one pixel after a resize until its render timer ticks; once it
// holds the viewer's OpenGL area (a window of its own, whose frames a mask would clip away for
// good) it is unmasked at once and never masked again.
TEST(SmallWidgets, TheCentralWidgetIsNotMaskedOverAWindowOfItsOwn) {
    QMainWindow window;
    auto* central = new ovk::MainWidget(&window);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each resize adds 10 to the width because Qt sends no resize event for an unchanged size.
    central->resize(central->width() + 10, central->height());
    EXPECT_TRUE(central->isMasked()) << "a plain central widget is masked after a resize";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !central->isMasked(); }, 2000)) << "until the timer ticks";

    // The widget is masked again just before the native child is added, so the next resize has a
    // mask to clear. The last resize starts unmasked and shows that no new mask is set.
    central->resize(central->width() + 10, central->height());
    ASSERT_TRUE(central->isMasked());
    auto* drawing = new QWidget(central);
    drawing->setAttribute(Qt::WA_NativeWindow);
    drawing->show();
    central->resize(central->width() + 10, central->height());
    EXPECT_FALSE(central->isMasked()) << "a resize over a window of its own clears the mask";
    EXPECT_TRUE(central->mask().isEmpty());
    central->resize(central->width() + 10, central->height());
    EXPECT_FALSE(central->isMasked());
}

// ---------------------------------------------------------------------------------------------
// Service commands

TEST_F(FormTest, HelpIndexUnitsFirstRunAndUpdates) {
    QTemporaryDir folder;
    const QString index = QDir(folder.path()).filePath("index.txt");
    QFile file(index);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    // The index alternates a key line with the line of its page. "sec:last" has no line after it,
    // so it gives an empty string, the same as an unknown key.
    file.write("sec:first\npages/first.html\nsec:last\n");
    file.close();
    EXPECT_EQ(ovk::Form::helpPageOfKey("sec:first", index), "pages/first.html");
    EXPECT_EQ(ovk::Form::helpPageOfKey("sec:last", index), "") << "a key on the last line opens nothing";
    EXPECT_EQ(ovk::Form::helpPageOfKey("sec:none", index), "");
    // The help takes the first three parts of the version, so "3.6.1.26217" becomes "3.6.1", and
    // the collection's file name is built from the same text. The version is static, so it is set
    // to "0" again afterwards.
    kfx::Application::versionText() = "3.6.1.26217";
    EXPECT_EQ(form->getVersionNumberForHelp(), "3.6.1");
    EXPECT_EQ(form->getQhcForHelp(), QCoreApplication::applicationName() + "3.6.1.win64.qhc");
    kfx::Application::versionText() = "0";

    kfx::Settings* settings = kfx::Settings::instance();
    settings->setImperialUnits(false);
    // The request holds for one start: the first call switches to imperial units, and the second
    // must leave them as they are.
    settings->setIsSwitchUnitsOnStartup(true);
    form->switchUnitsIfRequired();
    EXPECT_TRUE(settings->imperialUnits());
    form->switchUnitsIfRequired();
    EXPECT_TRUE(settings->imperialUnits()) << "one switch only";
    settings->setImperialUnits(false);

    // The proxy is taken from the environment: scheme and closing slash are removed and the rest
    // is split at the colon into "proxy.example" and "8080". The value "a:1:b:2" does not split
    // into one host and one port, so the proxy stays off. It is turned off by hand in between
    // because the first case left it on.
    qputenv("https_proxy", "http://proxy.example:8080/");
    form->setFirstRunSettings(*settings);
    EXPECT_TRUE(settings->useProxy());
    EXPECT_EQ(settings->proxyServerName(), "proxy.example");
    EXPECT_EQ(settings->proxyPortNumber(), "8080");
    settings->setUseProxy(false);
    qputenv("https_proxy", "a:1:b:2");
    form->setFirstRunSettings(*settings);
    EXPECT_FALSE(settings->useProxy());
    qunsetenv("https_proxy");

    // Install Now starts nothing: it says where the verified installer is.
    settings->setIsUpdateAvailable(true);
    QStringList texts;
    // The two answers serve two boxes in turn: the first presses the install button in the update
    // message, the second reads the message that follows. The number of texts is asserted before
    // texts[1] is used.
    ovktest::answerNextModal([&texts](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        texts << box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Install &Now")
                button->click();
    });
    ovktest::answerNextModal([&texts](QWidget* modal) {
        texts << qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    form->showTrayUpdateMessage();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].contains("downloaded and verified"));
    // No process belongs to the form, the main window is still open and the update is still marked
    // as available, so pressing the button has changed nothing but what the user was told.
    EXPECT_TRUE(form->findChildren<QProcess*>().isEmpty());
    EXPECT_TRUE(form->mainWindow->isVisible());
    EXPECT_TRUE(settings->isUpdateAvailable());
}

} // namespace
