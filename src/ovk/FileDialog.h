#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace ovk {

class BaseForm;

/// The one way the interface asks for a file to open or save: it keeps the caption, filter and
/// start folder of one purpose, remembers the folder of the last chosen file (also in the
/// "homePath" setting), tells which filter was chosen and, when saving, appends that filter's
/// extension to a name typed without it.
class FileDialog {
public:
    explicit FileDialog(BaseForm* owner = nullptr, const QString& caption = QString(),
                        const QString& filter = QString(), const QString& directory = QString());

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setFilter(const QString& filter);
    QString filter() const { return filter_; }
    void setDirectory(const QString& directory) { directory_ = directory; }
    QString directory() const { return directory_; }

    /// An existing file, with native separators; empty when cancelled.
    QString getOpenFileName();
    /// A file to write; with useDefaultName the dialog proposes defaultName. The chosen filter's
    /// extension is appended when the name does not end with it.
    QString getSaveFileName(const QString& defaultName = QString(), bool useDefaultName = false);
    QString selectedSuffix() const { return selectedSuffix_; }
    QString selectedFilter() const { return selectedFilter_; }
    QString filePath() const { return filePath_; }
    QString fileName() const { return fileName_; }

    /// The extension of a filter entry, lower case without the dot ("(*.rtf)" gives "rtf");
    /// empty for "(*.*)".
    static QString suffixOfFilter(const QString& entry);
    /// Asks for a file in a dialog large enough to show each file's name, size, type and date
    /// (the toolkit's own size cuts the last two); chosenFilter receives the filter chosen. Empty
    /// when cancelled.
    static QString ask(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter, bool forSaving, QString* chosenFilter);
    /// Lets the size, type and date columns of the dialog's detail list take the width of what
    /// they show, the name column the rest.
    static void fitDetailColumns(QFileDialog& dialog);

private:
    QWidget* parentWidget() const;
    void remember(const QString& chosen);

    BaseForm* owner_;
    bool rememberFolder_ = true;
    QString caption_;
    QString directory_;
    QString filter_;
    QString selectedFilter_;
    QString selectedSuffix_;
    QString filePath_;
    QString fileName_;
};

} // namespace ovk
