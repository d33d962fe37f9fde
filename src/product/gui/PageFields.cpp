/*
 * Builds the labelled number rows of a property page, moves their values to and from bound
 * doubles, and supplies the pages' pictures. PageFields keeps one record per row; retranslate,
 * setUnits, show and write run through that list, and retranslate has to come before setUnits
 * because it puts the raw label texts back. A picture is loaded from the program's resources or,
 * failing that, drawn by sketchFor: the file name picks a kind, whose functions draw the model and
 * perhaps its dimensions before the loads are added. A Sketch carries the painter, ground line and
 * column position through those steps. drawPreview instead scales a caller's model to the pixmap,
 * using the same dimension helpers.
 */
#include "product/gui/PageFields.h"

#include "kfx/units/Units.h"
#include "ovk/NumericEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace vireo {

PageFields::PageFields(const char* context) : context_(context) {}

// Looks the text up under the context given to the constructor, so the strings belong to that
// page's translations. Text without a translation comes back unchanged.
QString PageFields::tr(const char* text) const { return QCoreApplication::translate(context_, text); }

// Rows appear in the order of the list. The editors are not returned here; fetch them later with
// editor() by object name.
void PageFields::add(QBoxLayout* layout, std::initializer_list<BoundField> fields) {
    for (const BoundField& field : fields)
        add(layout, field.spec, field.value, field.precision);
}

ovk::NumericEditor* PageFields::add(QBoxLayout* layout, const FieldSpec& spec, double* value, int precision) {
    // The layout must already be installed on a widget, as fieldGroup and addStackPage do, because
    // the new labels and editor take their parent from it.
    QWidget* parent = layout->parentWidget();
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(spec.labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    auto* editor = new ovk::NumericEditor(parent, 1);
    editor->setObjectName(QString::fromLatin1(spec.editorName));
    editor->setFixedSize(75, 20);
    ovk::FieldRule rule;
    // A real number with negative decimals gets no range from its spec and keeps the default one
    // of the rule. For the others topExcluded decides whether the top value itself is still
    // allowed.
    if (spec.integer || spec.decimals >= 0)
        rule.range = spec.topExcluded ? kfx::ValueRange::from(spec.bottom, spec.top)
                                      : kfx::ValueRange::between(spec.bottom, spec.top);
    // Zero decimals count as a whole number even when the spec does not say integer.
    rule.wholeNumber = spec.integer || spec.decimals == 0;
    editor->setRule(rule);
    // The stretch of 1 gives the label all the spare width, so the editors, fixed in size and last
    // in their rows, line up at the right edge.
    row->addWidget(label, 1);
    QLabel* symbol = nullptr;
    if (spec.symbolName) {
        // The symbol starts empty and no method here gives it text or a picture; the page does
        // that through label() with the symbol's name.
        symbol = new QLabel(parent);
        symbol->setObjectName(QString::fromLatin1(spec.symbolName));
        row->addWidget(symbol);
    }
    QLabel* unit = nullptr;
    if (spec.unitText) {
        unit = new QLabel(parent);
        // The unit label has no name of its own in the spec, so it is derived: a label named
        // "labelWidth" gets a unit named "labelWidthUnit". label() does not search these names.
        unit->setObjectName(QString::fromLatin1(spec.labelName) + QStringLiteral("Unit"));
        unit->setTextFormat(Qt::RichText);
        row->addWidget(unit);
    }
    row->addWidget(editor);
    layout->addLayout(row);
    // The record only points at the widgets, which belong to their parent, and at the caller's
    // double. Both must outlive the calls that use them: show and write go through the value
    // pointer, nearly all the others through the widgets.
    fields_.push_back({spec, label, editor, value, precision, symbol, unit});
    return editor;
}

QString clearOfRightEdge(const QString& text) {
    // The margin applies to the block as a whole, so each line of a wrapped label keeps it.
    // appendToLabel recognises this block by its closing tag, so the two must change together.
    return QStringLiteral("<div style=\"margin-right:3px\">") + text + QStringLiteral("</div>");
}

void appendToLabel(QLabel* label, const QString& suffix) {
    if (!label)
        return;
    // The comparison is made on the plain text, since the label's own text ends in markup. It
    // makes repeated calls harmless: a suffix already at the end is not added twice. The suffix
    // should therefore be plain text itself, or it would never match.
    QString text = label->text();
    if (QTextDocumentFragment::fromHtml(text).toPlainText().endsWith(suffix))
        return;
    // Inside the block that keeps the lines clear of the edge: after it the suffix would start a
    // line of its own.
    static const QString blockEnd = QStringLiteral("</div>");
    if (text.endsWith(blockEnd))
        text.insert(text.size() - blockEnd.size(), suffix);
    else
        text += suffix;
    label->setText(text);
}

void PageFields::retranslate() {
    for (Field& field : fields_) {
        // The label's whole text is replaced, so whatever setUnits or appendToLabel had changed in
        // it is lost and must be applied again afterwards. The symbol label is left alone.
        field.label->setText(clearOfRightEdge(tr(field.spec.labelText)));
        if (field.unit)
            field.unit->setText(tr(field.spec.unitText));
        field.editor->setText(tr("Numeric field"));
    }
    // The names are composed from the label texts, so they can only be refreshed once the loop has
    // set them.
    setFieldNames();
}

void PageFields::setUnits() {
    for (Field& field : fields_) {
        // The editor gets the unit's identifier while the two labels are updated from their own
        // texts, so those texts must have been set by retranslate first.
        field.editor->setUnit(field.spec.unitId);
        kfx::Units::updateLabel(field.label);
        if (field.unit)
            kfx::Units::updateLabel(field.unit);
    }
    setFieldNames();
}

void PageFields::setFieldNames() {
    const auto plain = [](const QLabel* label) {
        // Takes a null label, since symbol and unit are optional, and strips markup, line breaks
        // and doubled spaces from the rest.
        return label ? QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified() : QString();
    };
    for (Field& field : fields_) {
        // Empty parts are left out, so no stray blanks appear: "Unit weight", an absent symbol and
        // "kN/m3" give "Unit weight kN/m3". A symbol text set later is not picked up until
        // retranslate or setUnits runs again.
        QStringList parts;
        for (const QLabel* label : {field.label, field.symbol, field.unit})
            if (const QString text = plain(label); !text.isEmpty())
                parts << text;
        field.editor->setFieldName(kfx::Units::replaceTags(parts.join(QLatin1Char(' '))));
    }
}

void PageFields::setRange(const char* editorName, const kfx::ValueRange& range, bool wholeNumber) {
    // The whole rule is replaced, not just the range, so the whole-number flag from the spec is
    // lost unless the caller passes it again. An unknown name is ignored.
    if (ovk::NumericEditor* field = editor(editorName))
        field->setRule({range, wholeNumber});
}

void PageFields::setParameterNames() {
    // Without a parameter name in the spec the label's current text is used, markup included. Call
    // this after retranslate, because a new label is still empty, and again after a change of
    // language.
    for (Field& field : fields_)
        field.editor->setProperty("parameterName", field.spec.parameterName ? tr(field.spec.parameterName)
                                                                            : field.label->text());
}

void PageFields::show() {
    // Rows added with a null value are left to the page, here and in write.
    for (Field& field : fields_)
        if (field.value)
            field.editor->setValue(*field.value, field.precision);
}

void PageFields::write() {
    // Each bound double is overwritten with what its editor holds, so call show first; otherwise
    // an untouched editor's initial value replaces the stored one.
    for (Field& field : fields_)
        if (field.value)
            *field.value = field.editor->value();
}

ovk::NumericEditor* PageFields::editor(const char* name) const {
    // The first row with that name wins, so names should be unique within one PageFields. Callers
    // must expect null for a name that was never added.
    for (const Field& field : fields_)
        if (qstrcmp(field.spec.editorName, name) == 0)
            return field.editor;
    return nullptr;
}

QLabel* PageFields::label(const char* name) const {
    for (const Field& field : fields_) {
        if (qstrcmp(field.spec.labelName, name) == 0)
            return field.label;
        // Symbols are found by this call too, but only in rows that have one, so a spec without a
        // symbol name is not compared.
        if (field.symbol && qstrcmp(field.spec.symbolName, name) == 0)
            return field.symbol;
    }
    return nullptr;
}

void PageFields::setRowVisible(const char* editorName, bool visible) {
    for (const Field& field : fields_)
        if (qstrcmp(field.spec.editorName, editorName) == 0) {
            // The widgets are hidden one by one because a layout cannot be hidden itself; once all
            // of them are hidden the row takes no space. The loop does not stop at the first
            // match, so rows sharing an editor name change together.
            for (QWidget* widget : {static_cast<QWidget*>(field.label), static_cast<QWidget*>(field.symbol),
                                    static_cast<QWidget*>(field.unit), static_cast<QWidget*>(field.editor)})
                if (widget)
                    widget->setVisible(visible);
        }
}

// Returns the box and hands its layout back through rows. The box owns the layout, which is
// installed at once so that PageFields::add can find the box as parent.
QGroupBox* fieldGroup(QWidget* parent, const char* name, int minimumWidth, QBoxLayout*& rows) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setMinimumWidth(minimumWidth);
    rows = new QVBoxLayout(group);
    rows->setSpacing(6);
    rows->setContentsMargins(9, 9, 9, 9);
    return group;
}

// A page's index in the stack is the order of these calls, so code that selects pages by number
// depends on that order. The page owns the layout returned in rows.
QWidget* addStackPage(QStackedWidget* stack, const char* name, QVBoxLayout*& rows) {
    auto* page = new QWidget(stack);
    page->setObjectName(QString::fromLatin1(name));
    rows = new QVBoxLayout(page);
    stack->addWidget(page);
    return page;
}

QLabel* pictureLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

namespace {

// ModelPreview returns these same colours, so previews and fixed sketches look alike; a change
// here shows in both.
const QColor sketchSoilA(170, 200, 110);
const QColor sketchSoilB(110, 128, 71);
const QColor sketchStructure(121, 121, 121);

/// A symbol of a sketch: an italic letter with its subscript, the letter's baseline at the point.
void sketchSymbol(QPainter& p, QPointF at, const QString& letter, const QString& sub) {
    p.save();
    p.setPen(QColor(40, 40, 40));
    QFont font = p.font();
    // Sizes are in pixels, not points, so the text keeps its proportion to the drawing whatever
    // the screen's resolution.
    font.setPixelSize(13);
    font.setItalic(true);
    p.setFont(font);
    p.drawText(at, letter);
    // The letter's width must be measured before the font shrinks to 9 pixels, so that the
    // subscript starts where the letter ends. It sits 4 pixels below the baseline.
    const double advance = QFontMetricsF(font).horizontalAdvance(letter);
    font.setPixelSize(9);
    p.setFont(font);
    p.drawText(at + QPointF(advance, 4), sub);
    p.restore();
}

/// A dimension of a sketch: a thin line with an arrow head at both ends and its symbol, a letter
/// with a subscript, beside its middle (offset by the given vector).
void sketchDimension(QPainter& p, QPointF from, QPointF to, const QString& letter, const QString& sub,
                     QPointF textOffset) {
    p.save();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(40, 40, 40));
    p.drawLine(from, to);
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // A zero length would divide by zero, so only the arrow heads are dropped; the symbol is still
    // drawn.
    if (length > 0) {
        // u points along the line and n across it. Each head has its tip on an end and runs 6
        // inwards with 2.5 to either side: from (60, 115) to (60, 135), u is (0, 1), and the first
        // head has its tip at (60, 115) and its base corners at (57.5, 121) and (62.5, 121).
        const QPointF u = along / length, n(-u.y(), u.x());
        for (auto [tip, direction] : {std::pair{from, u}, std::pair{to, -u}})
            p.drawPolygon(QPolygonF({tip, tip + 6 * direction + 2.5 * n, tip + 6 * direction - 2.5 * n}));
    }
    p.restore();
    // The offset counts from the middle of the line: (60, 115) to (60, 135) with offset (4, 4)
    // puts the letter's baseline at (64, 129).
    sketchSymbol(p, (from + to) / 2 + textOffset, letter, sub);
}

/// An angle of a sketch: an arc about its apex from one direction to another (degrees, counter-
/// clockwise from the right, as on the screen) and its symbol at the given point.
void sketchAngle(QPainter& p, QPointF apex, double radius, double from, double span, const QString& sub,
                 QPointF textAt) {
    p.save();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::NoBrush);
    // Qt wants sixteenths of a degree as whole numbers, so 2.7 degrees become 43.2 and then 43. A
    // negative span turns clockwise.
    p.drawArc(QRectF(apex - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), int(from * 16),
              int(span * 16));
    p.restore();
    sketchSymbol(p, textAt, QString(QChar(0x03B8)), sub);
}

/// A thin dotted line carrying a level or an edge over to where its dimension is drawn.
void sketchGuide(QPainter& p, QPointF from, QPointF to) {
    p.save();
    p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
    p.drawLine(from, to);
    p.restore();
}

/// Where the fields of a gravity or stem wall lie on its sketch: the ground in front, the level
/// the wall's height is measured from, the toe, the crest's front and back and the back end of
/// the base; the crest stands at 35 and the base on layer C at 135.
struct SketchWall {
    // Callers fill these by position, so their order is part of the contract. The first two are
    // heights on the sketch, growing downwards; toe to back are positions across it, increasing to
    // the right. slopeLabel is crestBack plus slopeRadius plus 4 for both walls, just past the
    // arc.
    double frontGround, wallFoot, toe, crestFront, crestBack, back, slopeRadius, slopeLabel;
};

/// The symbols the gravity and stem walls' page share, on a wall drawn as the argument tells.
void sketchWallDimensions(QPainter& p, const SketchWall& w) {
    sketchDimension(p, {60, w.frontGround}, {60, 135}, "h", "bl", {4, 4});
    sketchDimension(p, {190, 135}, {190, 170}, "h", "cl", {4, 4});
    sketchDimension(p, {20, 160}, {w.toe, 160}, "w", "B", {-8, -4});
    sketchDimension(p, {w.back, 160}, {400, 160}, "w", "A", {-8, -4});
    sketchGuide(p, {w.toe, 135}, {w.toe, 165});
    sketchGuide(p, {w.back, 135}, {w.back, 165});
    // The height is drawn 20 in front of the toe, at 100 for the stem wall and 120 for the gravity
    // wall. It ends at wallFoot: 120 for the stem wall, the top of its base, but 135 for the
    // gravity wall, its underside.
    const double heightAt = w.toe - 20;
    sketchDimension(p, {heightAt, w.wallFoot}, {heightAt, 35}, "h", "w", {-26, 4});
    sketchGuide(p, {heightAt - 4, 35}, {w.crestFront, 35});
    sketchGuide(p, {heightAt - 4, w.wallFoot}, {w.toe, w.wallFoot});
    sketchDimension(p, {w.toe, 20}, {w.crestFront, 20}, "b", "w1", {-42, 4});
    sketchDimension(p, {w.crestFront, 20}, {w.crestBack, 20}, "b", "w2", {-10, -7});
    sketchDimension(p, {w.crestBack, 20}, {w.back, 20}, "b", "w3", {-10, -4});
    sketchGuide(p, {w.toe, w.wallFoot}, {w.toe, 15});
    sketchGuide(p, {w.crestFront, 35}, {w.crestFront, 15});
    sketchGuide(p, {w.back, w.wallFoot}, {w.back, 15});
    sketchGuide(p, {w.crestBack, 35}, {w.slopeLabel + 16, 35});
    // One arc of 6 degrees serves both walls: the stem wall's ground rises 23 over 225, about 5.8
    // degrees, the gravity wall's 23 over 190, about 6.9.
    sketchAngle(p, {w.crestBack, 35}, w.slopeRadius, 0, 6, "", {w.slopeLabel, 33});
}

/// The drawing in progress: the painter, the page's file name in lower case, and what the loads
/// drawn last need to know of the model: the ground surface a surcharge stands on and the footing
/// column's centre line.
struct Sketch {
    QPainter& p;
    QString name;
    // These defaults stand when a drawing sets nothing. The footings leave the ground as it is,
    // and all but the lateral one keep the column at 210.
    QLineF ground{{230, 40}, {400, 25}};
    double column = 210;

    // The brush stays set afterwards, and the outline uses the painter's current pen. Later
    // polygons cover earlier ones, so soil comes before structure in the drawings.
    void polygon(const QColor& colour, std::initializer_list<QPointF> points) {
        p.setBrush(colour);
        p.drawPolygon(QPolygonF(QVector<QPointF>(points)));
    }
};

void sketchSlope(Sketch& s) {
    s.ground = QLineF({220, 50}, {400, 50});
    s.polygon(sketchSoilA, {{20, 160}, {20, 120}, {140, 120}, {220, 50}, {400, 50}, {400, 160}});
}

void sketchSlopeDimensions(Sketch& s) {
    QPainter& p = s.p;
    // This pen is not restored; the dimension helpers and sketchLoads each set their own. The
    // line's corners at 140 to 160, 220 to 300, and heights 135 and 90 are what the water
    // dimensions below refer to, so move them together.
    p.setPen(QPen(Qt::blue, 1.2, Qt::DashLine));
    p.drawPolyline(QPolygonF({{20, 135}, {160, 135}, {300, 90}, {400, 90}}));
    // Slope and ground; the crest level carried over the toe for the slope's height.
    sketchGuide(p, {112, 50}, {220, 50});
    sketchDimension(p, {120, 120}, {120, 50}, "h", "s", {-24, 4});
    sketchDimension(p, {140, 40}, {220, 40}, "w", "s", {-6, -4});
    sketchDimension(p, {30, 160}, {30, 120}, "d", "t", {4, 4});
    sketchDimension(p, {20, 112}, {140, 112}, "w", "t", {-6, -4});
    sketchDimension(p, {220, 40}, {400, 40}, "w", "c", {-6, -4});
    // Water table.
    sketchDimension(p, {90, 120}, {90, 135}, "d", "wt", {4, 18});
    sketchDimension(p, {140, 150}, {160, 150}, "w", "wt", {14, 6});
    sketchDimension(p, {220, 100}, {300, 100}, "w", "wc", {-8, 14});
    sketchDimension(p, {360, 50}, {360, 90}, "d", "wc", {4, 4});
}

void sketchPipeline(Sketch& s) {
    s.ground = QLineF({20, 20}, {400, 20});
    s.polygon(sketchSoilA, {{20, 20}, {400, 20}, {400, 170}, {20, 170}});
    s.p.setBrush(sketchStructure);
    s.p.drawEllipse(QPointF(210, 95), 40, 40);
    // The hole is a white disc over the grey one, so it must come second. The radii of 40 and 28
    // leave a wall of 12.
    s.p.setBrush(Qt::white);
    s.p.drawEllipse(QPointF(210, 95), 28, 28);
}

void sketchPipelineDimensions(Sketch& s) {
    QPainter& p = s.p;
    sketchDimension(p, {210, 20}, {210, 55}, "d", "c", {4, 4});
    sketchDimension(p, {210, 135}, {210, 170}, "d", "b", {4, 4});
    sketchDimension(p, {250, 95}, {400, 95}, "w", "", {-4, -4});
    sketchDimension(p, {170, 95}, {250, 95}, "b", "", {-4, -6});
    // The wall thickness is measured along the diagonal up to the left. From the centre (210, 95),
    // 28 times 0.707 is 19.8, giving (190.2, 75.2) on the inner circle; 40 times 0.707 is 28.3,
    // giving (181.7, 66.7) on the outer.
    sketchDimension(p, {190.2, 75.2}, {181.7, 66.7}, "t", "", {-24, 0});
}

// Layer B under everything and in front of the facing; the reinforced fill between the facing and
// the reinforcement ends, then region C and the retained soil A.
void sketchReinforcedSoil(Sketch& s) {
    s.ground = QLineF({150, 51}, {400, 51});
    s.polygon(sketchSoilB, {{20, 170}, {20, 135}, {400, 135}, {400, 170}});
    s.polygon(sketchSoilA.lighter(115), {{150, 135}, {150, 51}, {260, 51}, {260, 135}});
    s.polygon(sketchSoilA.darker(110), {{260, 135}, {260, 51}, {300, 51}, {300, 135}});
    s.polygon(sketchSoilA, {{300, 135}, {300, 51}, {400, 51}, {400, 135}});
    // Six facing blocks of 14 stack up from 135 and end at 135 - 84 = 51, the ground level used
    // above. Another number or height of blocks needs new soil outlines too.
    for (int i = 0; i < 6; ++i)
        s.polygon(sketchStructure, {{140.0, 135.0 - 14 * i},
                                    {150.0, 135.0 - 14 * i},
                                    {150.0, 121.0 - 14 * i},
                                    {140.0, 121.0 - 14 * i}});
    s.p.save();
    s.p.setPen(QPen(QColor(150, 40, 40), 1.5));
    // Each strip lies 8 above the bottom of its block, from 127 for the lowest to 57 for the top
    // one, and ends at 260 where the reinforced fill stops.
    for (int i = 0; i < 6; ++i)
        s.p.drawLine(QPointF(150, 127.0 - 14 * i), QPointF(260, 127.0 - 14 * i));
    s.p.restore();
}

void sketchReinforcedSoilDimensions(Sketch& s) {
    QPainter& p = s.p;
    sketchDimension(p, {30, 135}, {30, 170}, "h", "b", {4, 4});
    sketchDimension(p, {20, 125}, {140, 125}, "w", "B", {-8, -4});
    // This is the height of one facing block, the topmost, from 65 to 51; the strip spacing below
    // it is the lowest strip's 8 above the base.
    sketchDimension(p, {130, 51}, {130, 65}, "h", "w", {-26, 4});
    sketchGuide(p, {126, 65}, {140, 65});
    sketchDimension(p, {160, 135}, {160, 127}, "s", "o", {4, 6});
    sketchDimension(p, {140, 41}, {150, 41}, "w", "w", {-30, -2});
    sketchDimension(p, {150, 41}, {260, 41}, "w", "Rt", {-10, -4});
    sketchDimension(p, {150, 150}, {260, 150}, "w", "Rb", {-10, -4});
    sketchDimension(p, {260, 41}, {300, 41}, "w", "C", {-8, -4});
    sketchDimension(p, {300, 41}, {400, 41}, "w", "A", {-8, -4});
    sketchGuide(p, {150, 135}, {150, 155});
    sketchGuide(p, {260, 135}, {260, 155});
    for (double x : {140.0, 150.0, 260.0, 300.0})
        sketchGuide(p, {x, 51}, {x, 36});
}

void sketchSheetPile(Sketch& s) {
    s.ground = QLineF({230, 40}, {400, 32});
    s.polygon(sketchSoilB, {{20, 170}, {20, 130}, {400, 130}, {400, 170}});
    s.polygon(sketchSoilA, {{230, 130}, {230, 40}, {400, 32}, {400, 130}});
    s.p.save();
    // The pile is a thick line rather than a polygon, drawn after both soils so that it shows over
    // them. The pen is restored because later drawing relies on the thin one.
    s.p.setPen(QPen(sketchStructure.darker(), 4));
    s.p.drawLine(QPointF(230, 40), QPointF(230, 160));
    s.p.restore();
}

void sketchSheetPileDimensions(Sketch& s) {
    QPainter& p = s.p;
    sketchDimension(p, {30, 130}, {30, 170}, "h", "a", {4, 4});
    sketchDimension(p, {250, 130}, {250, 40}, "h", "b", {4, 4});
    sketchDimension(p, {20, 120}, {230, 120}, "w", "A", {-8, -4});
    sketchDimension(p, {230, 18}, {400, 18}, "w", "B", {-8, -4});
    sketchGuide(p, {400, 32}, {400, 13});
    sketchDimension(p, {215, 130}, {215, 160}, "d", "w", {-26, 4});
    sketchGuide(p, {210, 160}, {228, 160});
    sketchGuide(p, {230, 40}, {290, 40});
    // The ground rises 8 over the 170 from pile to edge, which is 2.7 degrees.
    sketchAngle(p, {230, 40}, 60, 0, 2.7, "s", {292, 33});
}

// The gabion layers of the wall's table, numbered from the bottom.
void sketchGabionLayers(Sketch& s) {
    // Index 0 is the bottom layer. Its gabions run from 120 to 300 and the next two from 150 to
    // 290 and 180 to 280, each 40 high, from 160 up to 40. The fixed coordinates in
    // sketchGabionLayerDimensions repeat these numbers.
    const double front[] = {120, 150, 180}, width[] = {180, 140, 100};
    for (int i = 0; i < 3; ++i) {
        const double top = 120.0 - 40 * i;
        s.polygon(sketchStructure, {{front[i], top + 40},
                                    {front[i] + width[i], top + 40},
                                    {front[i] + width[i], top},
                                    {front[i], top}});
        s.p.save();
        s.p.setPen(Qt::white);
        s.p.drawText(QPointF(front[i] + width[i] / 2 - 3, top + 26), QString::number(i + 1));
        s.p.restore();
    }
}

// A layer's width, height and offset and the quick build's bottom and top widths.
void sketchGabionLayerDimensions(Sketch& s) {
    QPainter& p = s.p;
    sketchDimension(p, {120, 170}, {300, 170}, "w", "bot", {98, 4});
    sketchDimension(p, {180, 28}, {280, 28}, "w", "top", {-10, -4});
    sketchGuide(p, {180, 40}, {180, 24});
    sketchGuide(p, {280, 40}, {280, 24});
    // Width, height and offset are all shown on the second layer: 150 to 290 wide, 80 to 120 high,
    // and set back 30 from the first layer's front at 120.
    sketchDimension(p, {150, 113}, {290, 113}, "w", "", {24, -4});
    sketchDimension(p, {305, 80}, {305, 120}, "h", "", {5, 4});
    sketchGuide(p, {290, 80}, {310, 80});
    sketchGuide(p, {290, 120}, {310, 120});
    sketchDimension(p, {120, 72}, {150, 72}, "O", "", {-6, -4});
    sketchGuide(p, {120, 120}, {120, 66});
    sketchGuide(p, {150, 80}, {150, 66});
}

// Foundation layer B, the ground in front above the gabions' base, backfill C between the gabions
// and the embankment, retained soil A behind it.
void sketchGabionWall(Sketch& s) {
    s.ground = QLineF({240, 45}, {400, 37});
    s.polygon(sketchSoilB, {{20, 170}, {20, 120}, {120, 120}, {120, 135}, {400, 135}, {400, 170}});
    s.polygon(sketchSoilA, {{200, 135}, {240, 45}, {400, 37}, {400, 135}});
    // The left end of this fill, from 160, lies under the top gabion, which spans 150 to 190, so
    // the gabions must be drawn after it.
    s.polygon(sketchSoilA.lighter(115), {{200, 135}, {240, 45}, {160, 45}, {160, 75}, {200, 75}});
    for (int i = 0; i < 3; ++i)
        s.polygon(sketchStructure, {{120.0 + 15 * i, 135.0 - 30 * i},
                                    {200.0 - 5 * i, 135.0 - 30 * i},
                                    {200.0 - 5 * i, 105.0 - 30 * i},
                                    {120.0 + 15 * i, 105.0 - 30 * i}});
}

void sketchGabionWallDimensions(Sketch& s) {
    QPainter& p = s.p;
    sketchDimension(p, {30, 135}, {30, 170}, "h", "b", {4, 4});
    sketchDimension(p, {60, 120}, {60, 135}, "h", "f", {4, 3});
    sketchGuide(p, {55, 135}, {120, 135});
    sketchDimension(p, {20, 100}, {120, 100}, "w", "B", {-8, -4});
    sketchDimension(p, {260, 135}, {260, 45}, "h", "a", {4, 4});
    sketchGuide(p, {240, 45}, {265, 45});
    sketchDimension(p, {240, 25}, {400, 25}, "w", "A", {-8, -4});
    sketchGuide(p, {240, 45}, {240, 20});
    sketchGuide(p, {200, 135}, {240, 135});
    // The embankment runs from (200, 135) to (240, 45), 90 up over 40 across, which is 66 degrees.
    sketchAngle(p, {200, 135}, 26, 0, 66, "e", {228, 128});
    sketchGuide(p, {240, 45}, {300, 45});
    sketchAngle(p, {240, 45}, 60, 0, 2.9, "s", {302, 37});
    sketchGuide(p, {120, 135}, {120, 60});
    // The arc starts straight up and turns clockwise, hence the negative span. It ends towards the
    // top gabion's upper front corner at (150, 45): 30 across and 90 up make about 18 degrees.
    sketchAngle(p, {120, 135}, 70, 90, -18, "w", {110, 58});
}

// Excavated side A1 in front, retained side A2 behind, the wall between and its prop.
void sketchProppedWall(Sketch& s) {
    s.ground = QLineF({210, 45}, {400, 32});
    // The retained ground is drawn as far as the wall's front face at 200; the wall, drawn later,
    // covers the strip up to 210.
    s.polygon(sketchSoilB, {{20, 170}, {20, 130}, {200, 130}, {200, 45}, {210, 45}, {400, 32}, {400, 170}});
    s.polygon(sketchSoilA, {{20, 130}, {20, 90}, {200, 90}, {200, 130}});
    s.polygon(sketchStructure, {{200, 45}, {210, 45}, {210, 145}, {200, 145}});
    s.polygon(sketchStructure.lighter(130), {{160, 55}, {200, 55}, {200, 65}, {160, 65}});
}

void sketchProppedWallDimensions(Sketch& s) {
    QPainter& p = s.p;
    sketchDimension(p, {30, 90}, {30, 130}, "h", "al1", {4, 4});
    sketchDimension(p, {20, 160}, {200, 160}, "w", "al1", {-10, -4});
    sketchDimension(p, {210, 18}, {400, 18}, "w", "al2", {-10, -4});
    sketchGuide(p, {210, 45}, {210, 14});
    sketchGuide(p, {400, 32}, {400, 14});
    sketchDimension(p, {120, 45}, {120, 145}, "h", "w", {-24, 4});
    sketchGuide(p, {116, 45}, {200, 45});
    sketchGuide(p, {116, 145}, {200, 145});
    sketchDimension(p, {225, 90}, {225, 145}, "h", "we", {4, 4});
    sketchGuide(p, {210, 90}, {230, 90});
    sketchDimension(p, {225, 145}, {225, 170}, "h", "b", {4, 4});
    sketchGuide(p, {210, 145}, {230, 145});
    sketchDimension(p, {200, 36}, {210, 36}, "b", "w", {-32, 4});
    // The prop's depth is taken to its centre line: it fills 55 to 65, so the dimension ends at
    // 60.
    sketchDimension(p, {225, 45}, {225, 60}, "h", "p", {4, 4});
    sketchGuide(p, {200, 60}, {230, 60});
    sketchDimension(p, {150, 55}, {150, 65}, "b", "p", {-26, 4});
    sketchSymbol(p, {160, 82}, "P", "y");
    sketchGuide(p, {210, 45}, {280, 45});
    sketchAngle(p, {210, 45}, 60, 0, 3.9, "", {275, 36});
}

// Layer B in front above the base, layer C under it, retained soil A behind the stem and over the
// heel.
void sketchStemWall(Sketch& s) {
    s.ground = QLineF({175, 35}, {400, 12});
    s.polygon(sketchSoilB, {{20, 170}, {20, 135}, {400, 135}, {400, 170}});
    // This outline steps around the base's toe, 120 to 150 wide and 15 high, and the next one does
    // the same over the heel, so both must follow the concrete outline below.
    s.polygon(sketchSoilA, {{20, 135}, {20, 105}, {150, 105}, {150, 120}, {120, 120}, {120, 135}});
    s.polygon(sketchSoilA, {{175, 120}, {175, 35}, {400, 12}, {400, 135}, {260, 135}, {260, 120}});
    s.polygon(sketchStructure,
              {{120, 135}, {120, 120}, {150, 120}, {150, 35}, {175, 35}, {175, 120}, {260, 120}, {260, 135}});
}

void sketchStemWallDimensions(Sketch& s) {
    // The base's top at 120 is given as the wall's foot, so the shared height covers the stem
    // alone; the base's thickness of 15 gets its own dimension next.
    sketchWallDimensions(s.p, {105, 120, 120, 150, 175, 260, 115, 294});
    sketchDimension(s.p, {270, 120}, {270, 135}, "h", "bw", {4, 2});
    sketchGuide(s.p, {260, 120}, {275, 120});
}

// The gravity wall: a trapezium standing on layer C, layer B in front, retained soil A behind its
// back face.
void sketchGravityWall(Sketch& s) {
    s.ground = QLineF({210, 35}, {400, 12});
    s.polygon(sketchSoilB, {{20, 170}, {20, 135}, {400, 135}, {400, 170}});
    s.polygon(sketchSoilA, {{20, 135}, {20, 115}, {144, 115}, {140, 135}});
    s.polygon(sketchSoilA, {{240, 135}, {210, 35}, {400, 12}, {400, 135}});
    s.polygon(sketchStructure, {{140, 135}, {170, 35}, {210, 35}, {240, 135}});
}

void sketchGravityWallDimensions(Sketch& s) {
    sketchWallDimensions(s.p, {115, 135, 140, 170, 210, 240, 110, 324});
}

// The footing's base is 80 wide around the column's centre line.
constexpr double sketchFootingHalf = 40;

// The simple footing stands on one layer.
void sketchSimpleFooting(Sketch& s) {
    // With the centre line at 210 the footing runs from 170 to 250.
    const double left = s.column - sketchFootingHalf, right = s.column + sketchFootingHalf;
    s.polygon(sketchSoilB, {{20, 165}, {20, 90}, {400, 90}, {400, 165}});
    s.polygon(sketchStructure, {{left, 90}, {left, 62}, {right, 62}, {right, 90}});
}

void sketchSimpleFootingDimensions(Sketch& s) {
    QPainter& p = s.p;
    const double left = s.column - sketchFootingHalf, right = s.column + sketchFootingHalf;
    sketchDimension(p, {30, 90}, {30, 165}, "h", "sl", {4, 4});
    sketchDimension(p, {left - 10, 62}, {left - 10, 90}, "h", "f", {-22, 4});
    sketchGuide(p, {left - 15, 62}, {left, 62});
    sketchDimension(p, {left, 110}, {right, 110}, "b", "", {-4, -4});
    sketchDimension(p, {right, 78}, {400, 78}, "w", "", {-4, -4});
}

// Footings: base layer below the footing's base, the layer beside the footing and a cover layer
// over it, the column standing on the footing.
void sketchFooting(Sketch& s) {
    // Everything is placed from the centre line, so moving s.column shifts footing and column
    // together while the layers stay put.
    const double left = s.column - sketchFootingHalf, right = s.column + sketchFootingHalf;
    s.polygon(sketchSoilB, {{20, 165}, {20, 90}, {400, 90}, {400, 165}});
    s.polygon(sketchSoilA, {{20, 90}, {20, 65}, {400, 65}, {400, 90}});
    s.polygon(sketchSoilA.lighter(115), {{20, 65}, {20, 45}, {400, 45}, {400, 65}});
    s.polygon(sketchStructure, {{left, 90}, {left, 65}, {right, 65}, {right, 90}});
    s.polygon(sketchStructure,
              {{s.column - 14, 65}, {s.column - 14, 22}, {s.column + 14, 22}, {s.column + 14, 65}});
}

// Holds what both footing pages show alike. The distances to the model's ends are left to the
// callers, which draw one or two of them.
void sketchFootingLayerDimensions(Sketch& s) {
    QPainter& p = s.p;
    const double left = s.column - sketchFootingHalf, right = s.column + sketchFootingHalf;
    sketchDimension(p, {30, 45}, {30, 65}, "h", "cl", {4, 4});
    sketchDimension(p, {30, 65}, {30, 90}, "h", "ml", {4, 4});
    sketchDimension(p, {30, 90}, {30, 165}, "h", "bl", {4, 4});
    sketchDimension(p, {left, 110}, {right, 110}, "b", "", {-4, -4});
    sketchDimension(p, {s.column - 14, 12}, {s.column + 14, 12}, "b", "c", {20, 4});
}

void sketchFootingDimensions(Sketch& s) {
    sketchFootingLayerDimensions(s);
    sketchDimension(s.p, {s.column + sketchFootingHalf, 34}, {400, 34}, "w", "", {-4, -4});
}

// The laterally loaded footing stands further left, its distances to both ends dimensioned.
void sketchLateralFooting(Sketch& s) {
    // The centre line must be set before sketchFooting reads it; the dimensions and loads drawn
    // later use the same value. At 160 the footing runs from 120 to 200, leaving 100 on its left
    // and 200 on its right.
    s.column = 160;
    sketchFooting(s);
}

void sketchLateralFootingDimensions(Sketch& s) {
    sketchFootingLayerDimensions(s);
    sketchDimension(s.p, {20, 34}, {s.column - sketchFootingHalf, 34}, "w", "l", {-6, -4});
    sketchDimension(s.p, {s.column + sketchFootingHalf, 34}, {400, 34}, "w", "r", {-6, -4});
}

void sketchLoads(Sketch& s) {
    QPainter& p = s.p;
    const QString& n = s.name;
    const double column = s.column;
    // Only names with both parts get a load on the column; one that starts this way but lacks
    // "load" can still get a surcharge by ending in "q.png".
    if (n.startsWith(QLatin1String("vireoimage")) && n.contains(QLatin1String("load"))) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(column, 0), QPointF(column, 16));
        p.drawLine(QPointF(column, 16), QPointF(column - 5, 9));
        p.drawLine(QPointF(column, 16), QPointF(column + 5, 9));
        if (n.contains(QLatin1String("lateral"))) {
            // The horizontal arrow ends 14 left of the centre line, on the face of the 28 wide
            // column.
            p.drawLine(QPointF(column - 42, 30), QPointF(column - 14, 30));
            p.drawLine(QPointF(column - 14, 30), QPointF(column - 21, 25));
            p.drawLine(QPointF(column - 14, 30), QPointF(column - 21, 35));
        }
    } else if (n.contains(QLatin1String("load")) || n.endsWith(QLatin1String("q.png"))) {
        // The surcharge's arrows end on the ground surface of the sketch.
        const QLineF& ground = s.ground;
        p.setPen(QPen(Qt::red, 1.5));
        // Six arrows, at 260 to 390, which stay within every ground line set by the drawings.
        for (int x = 260; x <= 390; x += 26) {
            // Interpolates the ground's height at x, so the line must not be vertical. On the
            // sheet pile's ground, (230, 40) to (400, 32), x = 260 gives t = 0.18 and a height of
            // 38.6; the tip stops 2 above it at 36.6.
            const double t = (x - ground.x1()) / (ground.x2() - ground.x1());
            const double tip = ground.y1() + t * (ground.y2() - ground.y1()) - 2;
            p.drawLine(QPointF(x, tip - 15), QPointF(x, tip));
            p.drawLine(QPointF(x, tip), QPointF(x - 4, tip - 6));
            p.drawLine(QPointF(x, tip), QPointF(x + 4, tip - 6));
        }
    }
}

// Prefix and Anywhere let one entry serve all pages of a model; Whole compares the complete file
// name, extension included.
enum class SketchMatch { Prefix, Whole, Anywhere };

/// One kind of model a page's file name tells: how the name shows it, the drawing, and the geometry
/// page whose drawing also carries the symbols of its fields with their dimension lines.
struct SketchKind {
    const char* key;
    SketchMatch match;
    void (*draw)(Sketch&);
    // Compared with the complete lower-case name, so the other pages of the same kind get the
    // drawing without dimensions.
    const char* geometryPage;
    void (*dimensions)(Sketch&);

    // Compares with regard to case, so both the keys and the name passed in must be lower case.
    bool fits(const QString& name) const {
        switch (match) {
        case SketchMatch::Prefix:
            return name.startsWith(QLatin1String(key));
        case SketchMatch::Whole:
            return name == QLatin1String(key);
        // A key matched anywhere is greedy, so its entry has to follow the narrower ones:
        // "sheetpilewallwizard.png" also contains "wall" and reaches the sheet pile only because
        // that entry comes first.
        case SketchMatch::Anywhere:
            return name.contains(QLatin1String(key));
        }
        return false;
    }
};

// The first kind that fits a name draws it; the last one, footings, fits every name.
const SketchKind sketchKinds[] = {
    {"slope", SketchMatch::Prefix, sketchSlope, "slopewizard.png", sketchSlopeDimensions},
    {"pipeline", SketchMatch::Prefix, sketchPipeline, "pipelinewizard.png", sketchPipelineDimensions},
    {"reinforcedsoil", SketchMatch::Prefix, sketchReinforcedSoil, "reinforcedsoilwallwizard.png",
     sketchReinforcedSoilDimensions},
    {"sheetpile", SketchMatch::Prefix, sketchSheetPile, "sheetpilewallwizard.png", sketchSheetPileDimensions},
    {"gabionwallwizardwallgeom.png", SketchMatch::Whole, sketchGabionLayers, "gabionwallwizardwallgeom.png",
     sketchGabionLayerDimensions},
    {"gabion", SketchMatch::Prefix, sketchGabionWall, "gabionwallwizard.png", sketchGabionWallDimensions},
    {"propped", SketchMatch::Prefix, sketchProppedWall, "proppedwallwizard.png", sketchProppedWallDimensions},
    {"stem", SketchMatch::Prefix, sketchStemWall, "stemwallwizard.png", sketchStemWallDimensions},
    {"wall", SketchMatch::Anywhere, sketchGravityWall, "gravitywallwizard.png", sketchGravityWallDimensions},
    {"vireoimagesimple", SketchMatch::Prefix, sketchSimpleFooting, "vireoimagesimplefootingwizard.png",
     sketchSimpleFootingDimensions},
    {"vireoimagelateral", SketchMatch::Prefix, sketchLateralFooting, "vireoimagelateralfootingwizard.png",
     sketchLateralFootingDimensions},
    {"", SketchMatch::Prefix, sketchFooting, "vireoimage.png", sketchFootingDimensions},
};

/// A plain drawing of the model a page describes, for a program without its own pictures:
/// ground, layers and the structure of the kind the file name tells, then the loads.
QPixmap sketchFor(const QString& name) {
    QPixmap pixmap(420, 180);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    // The remaining members take their defaults, so each picture starts with the same ground and
    // column whatever was drawn before.
    Sketch sketch{p, name.toLower()};
    // The result is used without a check for the end of the table, which holds only as long as the
    // last entry fits every name. "GravityWallLoad.png", say, passes over the prefixes, matches
    // "wall", gets no dimensions, and then a surcharge for its "load".
    const SketchKind& kind = *std::find_if(std::begin(sketchKinds), std::end(sketchKinds),
                                           [&sketch](const SketchKind& k) { return k.fits(sketch.name); });
    // The drawing has to run first, since it sets the ground and column that the dimensions and
    // loads read.
    kind.draw(sketch);
    if (sketch.name == QLatin1String(kind.geometryPage))
        kind.dimensions(sketch);
    sketchLoads(sketch);
    return pixmap;
}

} // namespace

QColor ModelPreview::soilA() { return sketchSoilA; }
QColor ModelPreview::soilB() { return sketchSoilB; }
QColor ModelPreview::soilC() { return QColor(160, 150, 110); }
QColor ModelPreview::structure() { return sketchStructure; }

// Model coordinates grow upwards and pixmap coordinates downwards, so the y axis is flipped.
// Shapes and lines alone decide the scale; surcharge and dimensions are placed with it afterwards
// and may reach into the margin.
QPixmap drawPreview(const ModelPreview& preview, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QRectF bounds;
    for (const ModelPreview::Shape& shape : preview.shapes)
        bounds = bounds.isNull() ? shape.outline.boundingRect() : bounds.united(shape.outline.boundingRect());
    for (const ModelPreview::Line& line : preview.lines)
        bounds = bounds.united(QRectF(line.line.p1(), line.line.p2()).normalized());
    // Without a real extent in both directions no scale can be formed, so the picture stays white.
    // Written as a negation, the test also catches values that are not numbers.
    if (!(bounds.width() > 0 && bounds.height() > 0))
        return pixmap;
    // Room around the model for the dimensions and the surcharge.
    const QRectF frame(36, 26, size.width() - 72, size.height() - 52);
    // The smaller ratio keeps the proportions and fits both ways. A 420 by 180 pixmap leaves 348
    // by 128; a model from (0, 0) to (20, 8) allows 17.4 and 16, so 16 is used, and its corners
    // land on (50, 154) and (370, 26). The size must exceed 72 by 52, or the scale is not
    // positive.
    const double scale = std::min(frame.width() / bounds.width(), frame.height() / bounds.height());
    const QPointF origin(frame.center().x() - scale * bounds.center().x(),
                         frame.center().y() + scale * bounds.center().y());
    const auto at = [&](QPointF model) {
        return QPointF(origin.x() + scale * model.x(), origin.y() - scale * model.y());
    };
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    for (const ModelPreview::Shape& shape : preview.shapes) {
        QPolygonF outline;
        for (const QPointF& point : shape.outline)
            outline << at(point);
        p.setBrush(shape.fill);
        p.drawPolygon(outline);
    }
    for (const ModelPreview::Line& line : preview.lines) {
        p.save();
        p.setPen(QPen(line.colour, line.width));
        p.drawLine(at(line.line.p1()), at(line.line.p2()));
        p.restore();
    }
    // A line whose ends coincide means no surcharge.
    if (!preview.surcharge.isNull()) {
        const QPointF from = at(preview.surcharge.p1()), to = at(preview.surcharge.p2());
        p.save();
        p.setPen(QPen(Qt::red, 1.5));
        // This counts the gaps, about 24 pixels each and at least two; the loop draws one arrow
        // more. A surcharge of 120 pixels gets 5 gaps and 6 arrows, one of 30 pixels still gets 3.
        const int arrows = std::max(2, static_cast<int>(QLineF(from, to).length() / 24));
        for (int i = 0; i <= arrows; ++i) {
            const QPointF tip = from + (to - from) * (static_cast<double>(i) / arrows) - QPointF(0, 2);
            p.drawLine(tip - QPointF(0, 14), tip);
            p.drawLine(tip, tip + QPointF(-4, -6));
            p.drawLine(tip, tip + QPointF(4, -6));
        }
        p.restore();
    }
    for (const ModelPreview::Dimension& d : preview.dimensions) {
        const QPointF from = at(d.from), to = at(d.to);
        // Dimensions shorter than a pixel, such as those of a zero-sized part, are skipped with
        // their symbol and guides.
        if (QLineF(from, to).length() < 1.0)
            continue;
        // Decides where the symbol goes: to the right of a steep dimension, above a flat one. An
        // exact diagonal counts as flat.
        const bool vertical = std::fabs(to.x() - from.x()) < std::fabs(to.y() - from.y());
        // The shift is added after scaling, so it is in pixels, with y downwards. Dotted guides
        // tie the moved dimension to the points it measures.
        if (!d.shift.isNull()) {
            sketchGuide(p, from, from + d.shift);
            sketchGuide(p, to, to + d.shift);
        }
        sketchDimension(p, from + d.shift, to + d.shift, QString::fromUtf8(d.letter),
                        QString::fromUtf8(d.sub), vertical ? QPointF(4, 4) : QPointF(-8, -4));
    }
    return pixmap;
}

QPixmap wizardPicture(const QString& fileName) {
    const QString path = QStringLiteral(":/images/resources/") + fileName;
    if (QFile::exists(path)) {
        QPixmap pixmap(path);
        // A file that exists but cannot be decoded gives a null pixmap, and the sketch takes its
        // place just as for an absent file. The path uses the name as given; only the sketch
        // lowers its case.
        if (!pixmap.isNull())
            return pixmap;
    }
    return sketchFor(fileName);
}

void showPicture(QLabel* label, const QString& fileName) {
    if (!label)
        return;
    // An empty name clears the label. It must be caught here, because wizardPicture would fall
    // through to a sketch for it.
    if (fileName.isEmpty())
        label->setPixmap(QPixmap());
    else
        label->setPixmap(wizardPicture(fileName));
}

} // namespace vireo
