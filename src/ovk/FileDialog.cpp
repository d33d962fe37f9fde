#include "ovk/FileDialog.h"

#include "kfx/app/Settings.h"
#include "ovk/BaseForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

namespace ovk {

namespace {
QString fileDialogTr(const QString& text) {
    return QCoreApplication::translate("QFileDialog", text.toUtf8().constData());
}

QString fileDialogHomePath() {
    kfx::Settings* settings = kfx::Settings::instance();
    return settings ? settings->homePath() : QString();
}

/// The extension a format is known by where it has two ("jpeg" is "jpg").
QString standardExtension(const QString& extension) {
    static const QHash<QString, QString> same{{QStringLiteral("jpeg"), QStringLiteral("jpg")},
                                              {QStringLiteral("tif"), QStringLiteral("tiff")},
                                              {QStringLiteral("htm"), QStringLiteral("html")}};
    return same.value(extension, extension);
}

/// Whether the extension is one of the kinds of file the program reads or writes: typed into
/// the dialog of another kind, it is replaced rather than kept in front of that kind's.
bool isProgramExtension(const QString& extension) {
    static const QStringList known{
        QStringLiteral("asy"), QStringLiteral("avi"),  QStringLiteral("csv"),  QStringLiteral("dxf"),
        QStringLiteral("eps"), QStringLiteral("gif"),  QStringLiteral("html"), QStringLiteral("iv"),
        QStringLiteral("jpg"), QStringLiteral("pdf"),  QStringLiteral("png"),  QStringLiteral("ps"),
        QStringLiteral("rtf"), QStringLiteral("tiff"), QStringLiteral("txt"),  QStringLiteral("xml")};
    return known.contains(extension) || extension == BaseForm::projectExtension().toLower();
}

/// The extension of the name's last part as typed (no dot); empty for none or a leading dot.
QString typedExtension(const QString& name) {
    const QString file = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = static_cast<int>(file.lastIndexOf(QLatin1Char('.')));
    return dot > 0 ? file.mid(dot + 1) : QString();
}

/// The toolkit's dialog, which settles a name typed for saving before it takes it: its question
/// before a file is replaced then names the file that will be written, not the name as typed.
class SettlingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && box && !box->text().isEmpty() && files.size() == 1 &&
            !QFileInfo(files.first()).isDir()) {
            const SaveTarget target = FileDialog::saveTarget(
                files.first(), nameFilters().join(QStringLiteral(";;")), selectedNameFilter());
            if (target.fileName != files.first())
                box->setText(target.fileName);
        }
        QFileDialog::accept();
    }
};
} // namespace

FileDialog::FileDialog(BaseForm* owner, const QString& caption, const QString& filter,
                       const QString& directory)
    : owner_(owner) {
    caption_ = caption.isEmpty() ? fileDialogTr(QStringLiteral("File Dialog")) : fileDialogTr(caption);
    filter_ = filter.isEmpty() ? fileDialogTr(QStringLiteral("All files (*.*)")) : fileDialogTr(filter);
    directory_ = directory.isEmpty() ? fileDialogHomePath() : directory;
}

void FileDialog::setCaption(const QString& caption) { caption_ = fileDialogTr(caption); }

void FileDialog::setFilter(const QString& filter) { filter_ = fileDialogTr(filter); }

QWidget* FileDialog::parentWidget() const { return owner_ ? owner_->mainWindow : nullptr; }

QString FileDialog::suffixOfFilter(const QString& entry) {
    const int open = static_cast<int>(entry.indexOf(QLatin1Char('(')));
    const QString tail = (open < 0 ? entry : entry.mid(open)).toLower();
    for (QString piece : tail.split(QLatin1Char('*'))) {
        if (!piece.contains(QLatin1Char('.')))
            continue;
        piece.remove(QLatin1Char('.'));
        piece.remove(QLatin1Char('('));
        piece.remove(QLatin1Char(')'));
        return piece.toLower();
    }
    return {};
}

SaveTarget FileDialog::saveTarget(const QString& name, const QString& filters, const QString& chosen) {
    SaveTarget target;
    if (name.isEmpty())
        return target;
    QStringList entries;
    for (const QString& entry : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();
    target.fileName = name;
    target.filter = chosen.trimmed().isEmpty() ? entries.value(0) : chosen.trimmed();
    target.format = suffixOfFilter(target.filter);
    const QString typed = typedExtension(name);
    const QString extension = standardExtension(typed.toLower());
    if (target.format.isEmpty() || (!extension.isEmpty() && extension == target.format))
        return target;
    if (!extension.isEmpty())
        for (const QString& entry : entries)
            if (suffixOfFilter(entry) == extension) {
                target.filter = entry;
                target.format = extension;
                return target;
            }
    if (!extension.isEmpty() && isProgramExtension(extension))
        target.fileName.chop(typed.size());
    else
        target.fileName += QLatin1Char('.');
    target.fileName += target.format;
    return target;
}

void FileDialog::remember(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    if (rememberFolder_)
        directory_ = chosen.left(chosen.lastIndexOf(QLatin1Char('/')));
    if (kfx::Settings* settings = kfx::Settings::instance())
        settings->setHomePath(directory_);
}

void FileDialog::fitDetailColumns(QFileDialog& dialog) {
    // The toolkit gives each column of the detail list a fixed first width, which cuts a size of
    // "131.2 KiB" and a date with its time; the name takes the room the others leave.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QString FileDialog::ask(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter, bool forSaving, QString* chosenFilter) {
    SettlingFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (forSaving) {
        // A name typed without a suffix takes that of the chosen type before the dialog asks
        // whether to replace a file of that name.
        dialog.setDefaultSuffix(suffixOfFilter(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& entry) { dialog.setDefaultSuffix(suffixOfFilter(entry)); });
    }
    // About 110 characters across: a name of 40, then size, type and date in full.
    const QFontMetrics metrics(dialog.font());
    QSize size(110 * metrics.averageCharWidth(), 34 * metrics.height());
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
    fitDetailColumns(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosenFilter)
        *chosenFilter = accepted ? dialog.selectedNameFilter() : QString();
    return accepted ? dialog.selectedFiles().constFirst() : QString();
}

QString FileDialog::getOpenFileName() {
    QString filterChosen;
    const QString chosen = ask(parentWidget(), caption_, directory_, filter_, false, &filterChosen);
    selectedFilter_ = filterChosen;
    selectedSuffix_ = suffixOfFilter(filterChosen);
    remember(chosen);
    fileName_ = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    filePath_ = QDir::toNativeSeparators(chosen);
    return filePath_;
}

QString FileDialog::getSaveFileName(const QString& defaultName, bool useDefaultName) {
    if (useDefaultName)
        directory_ = defaultName;
    QString filterChosen;
    const QString typed = ask(parentWidget(), caption_, directory_, filter_, true, &filterChosen);
    selectedFilter_ = filterChosen;
    selectedSuffix_ = suffixOfFilter(filterChosen);
    // The dialog has settled the name already, unless the desktop's own dialog was shown.
    const SaveTarget target = saveTarget(typed, filter_, filterChosen);
    selectedFormat_ = target.format;
    const QString chosen = target.fileName;
    remember(chosen);
    fileName_ = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    if (chosen.isEmpty())
        return {};
    filePath_ = QDir::toNativeSeparators(chosen);
    return filePath_;
}

} // namespace ovk
