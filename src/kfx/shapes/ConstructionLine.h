#pragma once

#include "kfx/shapes/Line.h"

namespace kfx {

class Part;
class ProjectRoot;

/// An auxiliary line through two points, spanning the model's box enlarged by a tenth, kept in
/// the project's construction-line part, which holds the line and both its end points (the line
/// names them by key). Its box is empty: it never enlarges the model.
class ConstructionLine : public Line {
    KFX_OBJECT(ConstructionLine, Line)
public:
    /// The line through copies of the points, moved onto the enlarged box of the project's model,
    /// numbered from the counter and added with its points to the project's construction-line
    /// part. Without a project it spans a box of 20 m around the origin, sits in no part and owns
    /// its points.
    ConstructionLine(ProjectRoot* project, const geometry::Point& first, const geometry::Point& second,
                     const bool& infinitView);
    /// For file reading: no points, number 0.
    ConstructionLine();
    explicit ConstructionLine(int prototype);
    ~ConstructionLine() override;
    ConstructionLine* create() const override { return new ConstructionLine(); }

    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    bool showIdAttribute() const override { return false; }
    /// Adds the line to the design viewer's picked objects (when there is a viewer), then
    /// highlights its view.
    void selectView() override;

    BoundingBox boundingBox() const override { return BoundingBox(); }
    geometry::Point centre() const override;
    int numPoints() const override { return 2; }
    std::vector<GeometryDataRow*> geometryData() override;
    QString defaultColorText() const override { return QStringLiteral("200, 200, 200, 255"); }
    /// A construction line draws in its own grey.
    void takeDefaultColor(int kind) override;
    /// Refreshes the view, then gives the line its own grey again (a colour read from a file does
    /// not stay once the file is open).
    void update() override;
    int check(const Line*, geometry::Point&) override { return 0; }
    bool copyInto(Line*) override { return true; }
    double length() const override { return 1e30; }
    geometry::Vector tangent(const int& end) const override;

    virtual String idText() const;
    /// A construction line without a name of its own shows as its Object ID.
    QString shownName() const override { return hasDefaultName() ? idText().toQString() : name(); }
    virtual String shortName() const;
    /// Moves both end points onto the border of the model box enlarged by a tenth.
    virtual void extendToModel(ProjectRoot* project);
    bool isInfinitView() const { return infinitView_; }
    unsigned int number() const { return number_; }

    /// Lines alive; a new line takes the count after it was incremented.
    static int lineCounter();
    /// The project's part of construction lines, made on first request.
    static Part* constructionLinesPart(ProjectRoot& project);
    /// The model's box: the boxes of the project's parts but the construction-line part.
    static BoundingBox modelBox(ProjectRoot& project);

private:
    kfx::XmlValues constructionValues_;
    unsigned int number_ = 0;
    bool infinitView_ = true;
    bool counted_ = false;
};

} // namespace kfx
