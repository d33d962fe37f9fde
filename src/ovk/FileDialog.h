#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace ovk {

class BaseForm;

/// What a save writes: the file and its format, decided from the name typed and the filter chosen.
struct SaveTarget {
    /// The file to write, "/" separators; empty when no name was given.
    QString fileName;
    /// The format: the extension of its filter entry, lower case without the dot ("rtf", "gif");
    /// empty when the entry names none ("All files (*.*)").
    QString format;
    /// The filter entry of the format.
    QString filter;
};

/// The one way the interface asks for a file to open or save: it keeps the caption, filter and
/// start folder of one purpose, remembers the folder of the last chosen file (also in the
/// "homePath" setting), tells which filter was chosen and, when saving, settles the name written
/// and its format (saveTarget).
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
    /// A file to write, settled by saveTarget; with useDefaultName the dialog proposes defaultName
    /// (a path: the dialog opens in its folder with its name typed). Empty when cancelled.
    QString getSaveFileName(const QString& defaultName = QString(), bool useDefaultName = false);
    QString selectedSuffix() const { return selectedSuffix_; }
    QString selectedFilter() const { return selectedFilter_; }
    /// The format the last saved name is written in (SaveTarget::format).
    QString selectedFormat() const { return selectedFormat_; }
    QString filePath() const { return filePath_; }
    QString fileName() const { return fileName_; }

    /// The extension of a filter entry, lower case without the dot ("(*.rtf)" gives "rtf");
    /// empty for "(*.*)".
    static QString suffixOfFilter(const QString& entry);
    /// The file a save writes and its format, from the name typed and the entry chosen among the
    /// filters (entries joined by ";;"; none chosen: the first). A name ending in the extension of
    /// an entry, in any letter case, is written as typed in that entry's format (the chosen entry
    /// where it has that extension); one ending in another of the program's file extensions has it
    /// replaced by the chosen entry's; any other name gets the chosen entry's extension appended.
    /// "jpeg", "tif" and "htm" stand for "jpg", "tiff" and "html".
    static SaveTarget saveTarget(const QString& name, const QString& filters, const QString& chosen);
    /// Asks for a file in a dialog large enough to show each file's name, size, type and date
    /// (the toolkit's own size cuts the last two); chosenFilter receives the filter chosen. When
    /// saving, the name is settled (saveTarget) before the dialog closes, so that the dialog asks
    /// before the file that will be written is replaced. Empty when cancelled.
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
    QString selectedFormat_;
    QString filePath_;
    QString fileName_;
};

} // namespace ovk
