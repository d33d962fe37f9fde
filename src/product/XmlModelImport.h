#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace eng {
class Project;
class Zone;
} // namespace eng

namespace vireo {

class PhysicalDefinition;

/// Reads a simple XML description of a plane model into a project: materials (only the plane
/// model's material classes; any other element is skipped and reported), default material
/// assignments, solids as closed outlines and boundaries with their materials, attributes and
/// surcharges.
///
/// The import is all or nothing: the file is read and checked whole before the project changes,
/// and a failure while the model is built takes out every entry and zone the import added.
class XmlModelImport {
public:
    explicit XmlModelImport(eng::Project& project);
    ~XmlModelImport();
    XmlModelImport(const XmlModelImport&) = delete;
    XmlModelImport& operator=(const XmlModelImport&) = delete;

    /// Imports the file. False for an empty name (no message), a file that cannot be read or
    /// parsed, or a failure that stopped the import (the project is then as it was). Problems that
    /// skip an item are collected in messages() and do not stop the import.
    bool run(const QString& fileName);
    /// The same for a parsed document.
    bool runDocument(const QDomDocument& document);

    /// The messages of the last run, in the order they arose.
    const QStringList& messages() const { return messages_; }
    /// Why the last run stopped, empty when it did not.
    const QString& failure() const { return failure_; }

    /// Splits the comma list, trims each name, skips empty ones, and appends the entry of every
    /// name the table holds, in order; other names are skipped without a message.
    static void collectMaterials(const QString& names, const std::map<QString, PhysicalDefinition*>& table,
                                 std::vector<PhysicalDefinition*>& out);

private:
    struct Material;
    struct Solid;
    struct Boundary;

    void readMaterials(const QDomDocument& document);
    void readMaterial(const QDomNode& node);
    void readSolids(const QDomDocument& document);
    void readBoundaries(const QDomDocument& document);
    void build();
    void buildBoundary(const Boundary& boundary, eng::Zone& zone);
    void rollBack();

    eng::Project& project_;
    QStringList messages_;
    QString failure_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<Solid> solids_;
    std::vector<Boundary> boundaries_;
    QString defaultBoundaryNames_;
    QString defaultSolidNames_;
    // What the build added, for the roll-back.
    std::size_t partsBefore_ = 0;
    std::vector<PhysicalDefinition*> added_;
};

} // namespace vireo
