/*
 * Shows one report as HTML in a read-only text view and writes that document out as PDF, RTF or a
 * web page with its pictures. showReport loads the page and clears the state left by the previous
 * report. The menu actions then go through saveFile and writeFile, which pick the format by
 * extension, or through filePrint, which first needs a current PDF. currentFile_, pdfUpToDate_ and
 * saved_ tie the document to its files, and a content change signal from the text document resets
 * the two flags. Messages go through the application object when there is one.
 */
#include "ovk/ReportViewWindow.h"

#include "kfx/app/Application.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/DocumentOpener.h"
#include "ovk/FileDialog.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace ovk {

namespace {
// Without an application object nothing is shown and the answer is OkButton, so callers carry on
// as if the message had been confirmed.
int reportMessage(const QString& text, int kind, int buttons = kfx::OkButton) {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->messageBox(text, kind, buttons, kfx::NoButton, kfx::OkButton)
                       : kfx::OkButton;
}

/// The format folder of the report shown; the application's while none is.
QString formatFolderOf(const kfx::ReportData* data) {
    // Callers append file and folder names to this path directly, so they rely on it ending with a
    // separator.
    return data ? data->formatFolder() : kfx::ReportData::formatPath(kfx::Application::instance());
}

// An empty file counts as not written. doGeneratePdf needs this because its probe already creates
// the target, so existence alone proves nothing.
bool reportFileWritten(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && info.size() > 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Text and find dialog

bool ReportViewTextEdit::doCut() { return doCopy(); }

// Replaces the clipboard text with the plain selected text, even when nothing is selected. In a
// selection over several paragraphs Qt separates them with U+2029 rather than a newline.
bool ReportViewTextEdit::doCopy() {
    QApplication::clipboard()->setText(textCursor().selectedText());
    return true;
}

// The dialog keeps a reference to the caller's string, which must therefore outlive it. The string
// is written in doFind only, so cancelling leaves it as it was.
FindDialog::FindDialog(QString& result, QWidget* parent) : QDialog(parent), result_(result) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* label = new QLabel(tr("Find what:"), this);
    edit_ = new QLineEdit(this);
    auto* field = new QHBoxLayout();
    field->addWidget(label);
    field->addWidget(edit_);
    auto* column = new QVBoxLayout();
    column->addLayout(field);
    column->addStretch();
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    // Buttons with ActionRole do not trigger the box's accepted or rejected signals, which is why
    // each clicked signal is connected by hand below.
    QPushButton* find = buttons->addButton(tr("&Find"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::ActionRole);
    auto* grid = new QGridLayout(this);
    // The dialog keeps the size its layout asks for and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addLayout(column, 0, 0);
    grid->addWidget(buttons, 0, 1);
    connect(find, &QPushButton::clicked, this, &FindDialog::doFind);
    connect(cancel, &QPushButton::clicked, this, &FindDialog::reject);
}

// The text is stored before accept() ends the dialog, so the caller can read it as soon as exec()
// returns.
void FindDialog::doFind() {
    result_ = edit_->text();
    accept();
}

// ---------------------------------------------------------------------------------------------
// The window

ReportViewWindow::ReportViewWindow(QWidget* parent) : QMainWindow(parent) {
    // A window of its own over the main window, hidden until a report is shown: as a child it
    // would be drawn inside the main window from the start and count as an open report.
    setWindowFlag(Qt::Window, true);
    // An open report window does not keep the program running once the other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Creates the application's format folder up front, since defaultPdfPath puts its file there
    // and QFile does not create missing folders.
    QDir().mkpath(formatFolderOf(nullptr));
    opener_ = new DocumentOpener(this);
    text_ = new ReportViewTextEdit(this);
    text_->setReadOnly(true);
    setCentralWidget(text_);

    // The actions and menus are created without texts. resetUi fills these in, so the labels are
    // kept in one place.
    saveAction_ = new QAction(formIcon(FormIcon::Save), QString(), this);
    connect(saveAction_, &QAction::triggered, this, &ReportViewWindow::save);
    saveAsAction_ = new QAction(this);
    connect(saveAsAction_, &QAction::triggered, this, &ReportViewWindow::saveAs);
    printAction_ = new QAction(formIcon(FormIcon::Print), QString(), this);
    connect(printAction_, &QAction::triggered, this, &ReportViewWindow::filePrint);
    closeAction_ = new QAction(this);
    connect(closeAction_, &QAction::triggered, this, &QWidget::hide);
    findAction_ = new QAction(this);
    connect(findAction_, &QAction::triggered, this, &ReportViewWindow::openFindDialog);
    helpAction_ = new QAction(formIcon(FormIcon::Help), QString(), this);
    connect(helpAction_, &QAction::triggered, this, &ReportViewWindow::help);

    fileMenu_ = menuBar()->addMenu(QString());
    fileMenu_->addActions({saveAction_, saveAsAction_});
    fileMenu_->addSeparator();
    fileMenu_->addAction(printAction_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(closeAction_);
    editMenu_ = menuBar()->addMenu(QString());
    editMenu_->addAction(findAction_);
    helpMenu_ = menuBar()->addMenu(QString());
    helpMenu_->addAction(helpAction_);

    // From here on each content change, including the loading of a report, runs
    // documentWasModified.
    connect(text_->document(), &QTextDocument::contentsChanged, this, &ReportViewWindow::documentWasModified);
    currentFile_.clear();
    text_->document()->setModified(false);
    // A virtual call from a constructor runs this class's version, so an override in a derived
    // class is not reached here. The menus and actions must exist by now because resetUi uses them
    // unchecked.
    resetUi();
}

// Sets each visible text through tr(), creates nothing and connects nothing, so it can be run
// again, for example after a change of language.
void ReportViewWindow::resetUi() {
    setWindowTitle(tr("Report View"));
    statusBar()->showMessage(tr("Ready"));
    fileMenu_->setTitle(tr("&File"));
    editMenu_->setTitle(tr("&Edit"));
    helpMenu_->setTitle(tr("&Help"));
    saveAction_->setText(tr("&Save"));
    saveAction_->setShortcut(QKeySequence(tr("Ctrl+S")));
    saveAction_->setStatusTip(tr("Save the document to disk"));
    saveAsAction_->setText(tr("Save &As..."));
    saveAsAction_->setStatusTip(tr("Save the document under a new name"));
    printAction_->setText(tr("&Print..."));
    printAction_->setShortcut(QKeySequence(tr("Ctrl+P")));
    closeAction_->setText(tr("&Close Report View"));
    closeAction_->setStatusTip(tr("Close Report View"));
    findAction_->setText(tr("&Find..."));
    findAction_->setShortcut(QKeySequence(tr("Ctrl+F")));
    helpAction_->setText(tr("Help"));
    helpAction_->setShortcut(QKeySequence(Qt::Key_F1));
}

QString ReportViewWindow::defaultPdfPath() { return formatFolderOf(nullptr) + QStringLiteral("result.pdf"); }

// Keeps the pointer without taking ownership, so the data must live as long as it is shown here,
// since saving and help use it later. Null is accepted and gives an empty page with the
// application's format folder as search path.
bool ReportViewWindow::showReport(kfx::ReportData* data) {
    data_ = data;
    text_->clear();
    text_->setReadOnly(true);
    const QString format = formatFolderOf(data);
    // The report's own pictures first: a folder another report left behind may hold pictures of
    // the same names.
    QStringList paths;
    if (data)
        paths << data->pictureFolder();
    paths << format;
    for (const QString& folder : QDir(format).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        paths << format + folder;
    // Must come before setHtml, because relative picture and style sheet names are looked up in
    // these folders in list order.
    text_->setSearchPaths(paths);
    // With null data the name is empty and open() fails, so the view stays cleared. An unreadable
    // report file ends the same way.
    QFile file(data ? data->htmlReportPath().toQString() : QString());
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        text_->document()->setHtml(stream.readAll());
    }
    text_->moveCursor(QTextCursor::Start);
    // Clearing and filling the view count as changes to the document. Resetting the mark
    // afterwards keeps closeEvent from asking about a report that was only loaded.
    text_->document()->setModified(false);
    // Takes one wait cursor off Qt's stack, such as one set before the report was made. Qt ignores
    // the call when the stack is empty.
    QApplication::restoreOverrideCursor();
    // A new report is never printed over a file the user saved for an earlier one.
    currentFile_.clear();
    pdfUpToDate_ = false;
    saved_ = false;
    return true;
}

// Both flags describe files written from the earlier content, so a change makes both untrue. The
// next filePrint then writes the PDF again.
void ReportViewWindow::documentWasModified() {
    pdfUpToDate_ = false;
    saved_ = false;
}

void ReportViewWindow::reportFailure(const QString& fileName) {
    reportMessage(tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(fileName)),
                  kfx::CriticalMessage);
}

// currentFile_ is filled by doGeneratePdf, so a plain save rewrites that PDF. Without such a name
// the user is asked for one.
bool ReportViewWindow::save() {
    if (currentFile_.isEmpty())
        return saveAs();
    return saveFile(currentFile_);
}

bool ReportViewWindow::saveAs() {
    const QString filters = tr("Rich Text Format, (*.rtf)") + QStringLiteral(";;") +
                            tr("Web Page, complete(*.html)") + QStringLiteral(";;") + tr("pdf file (*.pdf)");
    // The dialog starts in the folder of the project the report is of, when it was saved.
    const Form* form = Form::current();
    const QString saved = form ? form->savedFileName() : QString();
    kfx::Settings* settings = kfx::Settings::instance();
    FileDialog dialog(nullptr, QStringLiteral("Save file"), filters,
                      saved.isEmpty() ? (settings ? settings->homePath() : QString())
                                      : QFileInfo(saved).absolutePath());
    // The name comes settled on one format: the one its extension names, else the type chosen.
    const QString name = dialog.getSaveFileName(QString(), false);
    const QString format = dialog.selectedFormat();
    if (name.isEmpty())
        return false;
    // Only these three formats pass. The check comes before any writing, so a refused type leaves
    // no file behind.
    if (format != QLatin1String("html") && format != QLatin1String("rtf") && format != QLatin1String("pdf")) {
        reportMessage(tr("Invalid file type: ") + format, kfx::InformationMessage);
        return false;
    }
    return saveFile(name);
}

// saved_ is set here and not in doGeneratePdf, so a PDF made only for printing does not mark the
// report as saved.
bool ReportViewWindow::saveFile(const QString& fileName) {
    const bool written = writeFile(fileName);
    if (written)
        saved_ = true;
    return written;
}

// The extension decides, ignoring case: "a.PDF" becomes a PDF, "a.rtf" an RTF, and a name such as
// "a.txt" or "a" gets the web page. Each way out must restore the wait cursor exactly once, as Qt
// stacks override cursors.
bool ReportViewWindow::writeFile(const QString& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        written = doGeneratePdf(fileName);
        QApplication::restoreOverrideCursor();
        return written;
    }
    if (fileName.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
        const QString target = QDir::fromNativeSeparators(fileName);
        // The RTF is produced by the report data and not from the text view, so it needs a report.
        // Success also requires a file that is not empty.
        written =
            data_ && data_->writeReport(kfx::ReportData::Rtf, target, false) && reportFileWritten(target);
        // Restored before the failure message, so that the box does not appear under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        if (!written) {
            reportFailure(fileName);
            return false;
        }
        openDocument(target);
        return true;
    }
    written = saveHtmlComplete(fileName);
    QApplication::restoreOverrideCursor();
    return written;
}

// Lays the document out for A4, prints it to the target and puts the old layout back. Only a file
// that proves to have content updates currentFile_ and the flags and is opened.
bool ReportViewWindow::doGeneratePdf(const QString& fileName) {
    const QString target = QDir::fromNativeSeparators(fileName.isEmpty() ? defaultPdfPath() : fileName);
    {
        // Opening for writing shows early whether the target can be written, and also empties an
        // existing file. The block closes the probe again before the printer opens the same path.
        QFile probe(target);
        if (!probe.open(QIODevice::WriteOnly)) {
            kfx::diagnostic("failed to generate the pdf file", "ovk::ReportViewWindow::doGeneratePdf",
                            __LINE__, __FILE__);
            reportFailure(target);
            return false;
        }
    }
    // Cleared before printing, so a failure further down cannot leave the flag set from an earlier
    // PDF.
    pdfUpToDate_ = false;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument* document = text_->document();
    const QSizeF pageSize = document->pageSize();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Converts the printable area from printer pixels to the window's pixels. With a printer at 72
    // dpi and a window at 96 dpi, a width of 600 becomes 600 * 96 / 72 = 800, the same physical
    // width.
    document->setPageSize(QSizeF(page.width() * logicalDpiX() / printer.logicalDpiX(),
                                 page.height() * logicalDpiY() / printer.logicalDpiY()));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    // Raised only after the page was measured. print() scales the finished layout to the printer,
    // so this refines the output without changing the line breaks.
    printer.setResolution(1200);
    document->print(&printer);
    // The view shares this document, so the earlier page size must return or the window would keep
    // the A4 layout.
    document->setPageSize(pageSize);
    if (!reportFileWritten(target)) {
        reportFailure(target);
        return false;
    }
    pdfUpToDate_ = true;
    document->setModified(false);
    currentFile_ = target;
    openDocument(target);
    return true;
}

// Copies the pictures and style sheets first and writes the page last, so a failed copy leaves an
// earlier page of that name untouched. Unlike the PDF and RTF paths, it does not open the result.
bool ReportViewWindow::saveHtmlComplete(const QString& fileName) {
    if (fileName.isEmpty()) {
        reportMessage(tr("You must specify a file name."), kfx::InformationMessage);
        return false;
    }
    const QFileInfo info(QDir::fromNativeSeparators(fileName));
    const QDir folder = info.absoluteDir();
    // For "report.html" the folder is "report_files". Only the last extension is dropped, so
    // "a.b.html" gives "a.b_files".
    const QString imagesName = info.completeBaseName() + QStringLiteral("_files");
    // An images folder left by an earlier save under the same name is used again.
    if (!folder.mkpath(imagesName)) {
        reportFailure(folder.filePath(imagesName));
        return false;
    }
    const QDir images(folder.filePath(imagesName));
    QString html = text_->document()->toHtml();
    const QString marker = QStringLiteral("<img src=\"");
    // The page carries the pictures it shows and the style sheets, not every picture an earlier
    // report left in the format folder.
    QSet<QString> shown;
    // Collects bare file names: a source of "pics/a.png" is remembered as "a.png", which is what
    // the folder listing below is compared with.
    for (int at = static_cast<int>(html.indexOf(marker)); at >= 0;
         at = static_cast<int>(html.indexOf(marker, at + marker.size()))) {
        const int start = at + static_cast<int>(marker.size());
        const int end = static_cast<int>(html.indexOf(QLatin1Char('"'), start));
        // Skips an empty source, and also a missing closing quote, where indexOf gives -1.
        if (end > start)
            shown.insert(QFileInfo(html.mid(start, end - start)).fileName());
    }
    // The format files (header, footer, logo) beside the report, and the report's own pictures
    // in their folder, as the report names them from the format folder.
    const QDir format(formatFolderOf(data_));
    std::vector<std::pair<QDir, QString>> sources{{format, QString()}};
    // The picture folder is added only when it differs from the format folder, otherwise the same
    // files would be copied twice. Its relative path, such as "pics", is repeated below the images
    // folder so that the names in the page still match.
    if (data_ && QDir(data_->pictureFolder()) != format)
        sources.emplace_back(QDir(data_->pictureFolder()),
                             format.relativeFilePath(QDir(data_->pictureFolder()).absolutePath()));
    for (const auto& [from, below] : sources) {
        const QString target = below.isEmpty() ? images.path() : images.filePath(below);
        if (!QDir().mkpath(target)) {
            reportFailure(target);
            return false;
        }
        for (const QString& name :
             from.entryList({QStringLiteral("*.png"), QStringLiteral("*.css")}, QDir::Files)) {
            // Style sheets are copied in any case, pictures only when the page names them.
            if (!name.endsWith(QLatin1String(".css")) && !shown.contains(name))
                continue;
            const QString copy = QDir(target).filePath(name);
            // QFile::copy refuses to overwrite, so a copy from an earlier save has to go first.
            QFile::remove(copy);
            if (!QFile::copy(from.filePath(name), copy)) {
                reportFailure(copy);
                return false;
            }
        }
    }
    // Turns "a.png" into "report_files/a.png" for a page called "report.html". The next search
    // starts at the inserted text, after the marker, so no source gets the prefix twice.
    for (int at = static_cast<int>(html.indexOf(marker)); at >= 0;
         at = static_cast<int>(html.indexOf(marker, at + marker.size())))
        html.insert(at + marker.size(), imagesName + QLatin1Char('/'));
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed write
    // keeps the earlier page.
    QSaveFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        reportFailure(info.absoluteFilePath());
        return false;
    }
    const QByteArray bytes = html.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        reportFailure(info.absoluteFilePath());
        return false;
    }
    return true;
}

// The PDF step decides whether printing goes ahead, with an empty currentFile_ leading to the
// default path. The pages sent to the printer are then drawn from the text document itself.
void ReportViewWindow::filePrint() {
    // Only a PDF that was written is printed.
    if (!pdfUpToDate_ && !doGeneratePdf(currentFile_))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (askPrinter(printer))
        text_->document()->print(&printer);
}

bool ReportViewWindow::askPrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

void ReportViewWindow::openDocument(const QString& fileName) {
    // The desktop's application is started and left to itself; it is ended with this window if
    // it still runs then. Where no opener can be started, Qt's own way is tried.
    if (!opener_->open(fileName))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

// The old opener is deleted, so a pointer taken from documentOpener() before this call is no
// longer valid.
void ReportViewWindow::setOpenerProgram(const QString& program, const QStringList& arguments) {
    delete opener_;
    opener_ = new DocumentOpener(this, program, arguments);
}

// Needs both a current form, which shows the topic, and a report, which names it. Without either
// one nothing happens.
void ReportViewWindow::help() {
    Form* form = Form::current();
    if (!form || !data_)
        return;
    form->showHelpTopicFromIndex(data_->helpLatexTagName(),
                                 QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/../doc/end-user/kormac/latex/rubyFile.txt"));
}

void ReportViewWindow::openFindDialog() {
    QString wanted;
    FindDialog dialog(wanted, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The search runs forward from the cursor. A match is selected afterwards and Qt continues
    // behind a selection, so repeating the search finds the next one. It does not wrap around, and
    // an empty text counts as not found.
    const QTextCursor found =
        wanted.isEmpty() ? QTextCursor() : text_->document()->find(wanted, text_->textCursor());
    if (found.isNull()) {
        reportMessage(tr("Text not found."), kfx::WarningMessage);
        return;
    }
    text_->setTextCursor(found);
}

// Cancel, or Yes followed by a save that fails or is called off, keeps the window open. No
// discards the changes, and is also the answer assumed without an application object.
void ReportViewWindow::closeEvent(QCloseEvent* event) {
    if (text_->document()->isModified()) {
        kfx::Application* application = kfx::Application::instance();
        const int answer =
            application ? application->messageBox(
                              tr("The report has been modified.\nDo you want to save your changes?"),
                              kfx::WarningMessage, kfx::YesButton | kfx::NoButtonAnswer | kfx::CancelButton,
                              kfx::NoButton, kfx::NoButtonAnswer)
                        : kfx::NoButtonAnswer;
        if (answer == kfx::CancelButton || (answer == kfx::YesButton && !save())) {
            event->ignore();
            return;
        }
        // The window is only hidden and may be closed again later, so the mark is cleared to avoid
        // asking twice about the same changes.
        text_->document()->setModified(false);
    }
    hide();
    event->accept();
}

} // namespace ovk
