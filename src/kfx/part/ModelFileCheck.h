#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kfx {

class Application;

/// What opening a model file does, taken further to shake out faults of the reader and writer:
/// the bytes are read as a plain or compressed file of parts into a fresh project, the model is
/// checked for one owner per object, walked, moved and saved; then every line is deleted as a
/// user would and the rest redrawn; the saved text is opened again, checked, saved a second time
/// and the two saves compared, in projects the application given holds in turn; it is left with a
/// fresh, empty project.
class ModelFileCheck {
public:
    /// The whole check on one file. Damaged input is fine: it is reported by the reader and ends
    /// nowhere here. What is returned in faults is a fault of the program.
    static ModelFileCheck run(Application& application, const QByteArray& bytes);

    /// Whether the bytes held an XML document that was read.
    bool opened = false;
    /// Ownership faults, parts lost, a second save that differs from the first.
    QStringList faults;
    QString firstSave;
    QString secondSave;

    /// The document in a form fit for comparing two saves: attributes in name order (the document
    /// model does not keep one) and every object key replaced by its rank of first appearance,
    /// since keys are handed out afresh when a file is read.
    static QString canonicalKeys(const QString& text);
};

} // namespace kfx
