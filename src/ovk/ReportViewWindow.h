#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QTextBrowser>

class QLineEdit;
class QPrinter;

namespace kfx {
class ReportData;
}

namespace ovk {

class DocumentOpener;

/// The read-only text of the report window.
class ReportViewTextEdit : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReportViewTextEdit(QWidget* parent = nullptr) : QTextBrowser(parent) {}

public slots:
    /// Both copy the selection (nothing is removed from the read-only text).
    bool doCut();
    bool doCopy();
};

/// The search dialog of the report window: a text to find.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(QString& result, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return edit_; }

public slots:
    void doFind();

private:
    QString& result_;
    QLineEdit* edit_ = nullptr;
};

/// The window that shows the report of the current analysis (the HTML the report data wrote) and
/// saves it as PDF, RTF or a complete web page, prints it and searches it. Only files that were
/// written are opened or printed; a failure is reported.
class ReportViewWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportViewWindow(QWidget* parent = nullptr);

    /// Loads and shows the report data's HTML file; true.
    bool showReport(kfx::ReportData* data);
    /// Writes the file by its extension (PDF, RTF or else a complete web page); false, with a
    /// message, when it was not written.
    bool saveFile(const QString& fileName);
    /// Writes the shown document as PDF (the default PDF for an empty name); false when the file
    /// could not be written.
    bool doGeneratePdf(const QString& fileName);
    /// Writes the page and a folder "<name>_files" with the report's pictures and style sheets.
    bool saveHtmlComplete(const QString& fileName);
    virtual void resetUi();

    ReportViewTextEdit* textEdit() const { return text_; }
    QString currentFileName() const { return currentFile_; }
    bool isPdfUpToDate() const { return pdfUpToDate_; }
    /// The report shown was saved (Save, Save As) and has not changed since.
    bool isSaved() const { return saved_; }
    kfx::ReportData* reportData() const { return data_; }
    /// The PDF written when printing a report that was never saved.
    static QString defaultPdfPath();
    /// The program that opens a saved file (its name comes last); by default the desktop's.
    void setOpenerProgram(const QString& program, const QStringList& arguments = QStringList());
    DocumentOpener* documentOpener() const { return opener_; }

public slots:
    bool save();
    bool saveAs();
    void filePrint();
    void documentWasModified();
    void help();
    void openFindDialog();

protected:
    void closeEvent(QCloseEvent* event) override;
    /// Opens a written file with the desktop's application for it.
    virtual void openDocument(const QString& fileName);
    /// Shows the print dialog; true when the user accepted it.
    virtual bool askPrinter(QPrinter& printer);

private:
    void reportFailure(const QString& fileName);
    bool writeFile(const QString& fileName);

    ReportViewTextEdit* text_ = nullptr;
    DocumentOpener* opener_ = nullptr;
    QString currentFile_;
    kfx::ReportData* data_ = nullptr;
    bool pdfUpToDate_ = false;
    bool saved_ = false;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
};

} // namespace ovk
