#include "product/gui/PageFields.h"

#include "kfx/gui/NumericValidators.h"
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
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace vireo {

PageFields::PageFields(const char* context) : context_(context) {}

QString PageFields::tr(const char* text) const { return QCoreApplication::translate(context_, text); }

void PageFields::add(QBoxLayout* layout, std::initializer_list<BoundField> fields) {
    for (const BoundField& field : fields)
        add(layout, field.spec, field.value, field.precision);
}

ovk::NumericEditor* PageFields::add(QBoxLayout* layout, const FieldSpec& spec, double* value, int precision) {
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
    if (spec.integer)
        editor->setValidator(
            new IntValidator(static_cast<int>(spec.bottom), static_cast<int>(spec.top), editor->editor()));
    else if (spec.decimals >= 0)
        editor->setValidator(new DoubleValidator(spec.bottom, spec.top, spec.decimals, editor->editor()));
    row->addWidget(label, 1);
    QLabel* symbol = nullptr;
    if (spec.symbolName) {
        symbol = new QLabel(parent);
        symbol->setObjectName(QString::fromLatin1(spec.symbolName));
        row->addWidget(symbol);
    }
    QLabel* unit = nullptr;
    if (spec.unitText) {
        unit = new QLabel(parent);
        unit->setObjectName(QString::fromLatin1(spec.labelName) + QStringLiteral("Unit"));
        unit->setTextFormat(Qt::RichText);
        row->addWidget(unit);
    }
    row->addWidget(editor);
    layout->addLayout(row);
    fields_.push_back({spec, label, editor, value, precision, symbol, unit});
    return editor;
}

void PageFields::retranslate() {
    for (Field& field : fields_) {
        field.label->setText(tr(field.spec.labelText));
        if (field.unit)
            field.unit->setText(tr(field.spec.unitText));
        field.editor->setText(tr("Numeric field"));
    }
}

void PageFields::setUnits() {
    for (Field& field : fields_) {
        field.editor->setUnit(field.spec.unitId);
        kfx::Units::updateLabel(field.label);
        if (field.unit)
            kfx::Units::updateLabel(field.unit);
    }
}

void PageFields::setParameterNames() {
    for (Field& field : fields_)
        field.editor->setProperty("parameterName", field.spec.parameterName ? tr(field.spec.parameterName)
                                                                            : field.label->text());
}

void PageFields::show() {
    for (Field& field : fields_)
        if (field.value)
            field.editor->setValue(*field.value, field.precision);
}

void PageFields::write() {
    for (Field& field : fields_)
        if (field.value)
            *field.value = field.editor->value();
}

ovk::NumericEditor* PageFields::editor(const char* name) const {
    for (const Field& field : fields_)
        if (qstrcmp(field.spec.editorName, name) == 0)
            return field.editor;
    return nullptr;
}

QLabel* PageFields::label(const char* name) const {
    for (const Field& field : fields_) {
        if (qstrcmp(field.spec.labelName, name) == 0)
            return field.label;
        if (field.symbol && qstrcmp(field.spec.symbolName, name) == 0)
            return field.symbol;
    }
    return nullptr;
}

void PageFields::setRowVisible(const char* editorName, bool visible) {
    for (const Field& field : fields_)
        if (qstrcmp(field.spec.editorName, editorName) == 0) {
            for (QWidget* widget : {static_cast<QWidget*>(field.label), static_cast<QWidget*>(field.symbol),
                                    static_cast<QWidget*>(field.unit), static_cast<QWidget*>(field.editor)})
                if (widget)
                    widget->setVisible(visible);
        }
}

QGroupBox* fieldGroup(QWidget* parent, const char* name, int minimumWidth, QBoxLayout*& rows) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setMinimumWidth(minimumWidth);
    rows = new QVBoxLayout(group);
    rows->setSpacing(6);
    rows->setContentsMargins(9, 9, 9, 9);
    return group;
}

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

const QColor sketchSoilA(170, 200, 110);
const QColor sketchSoilB(110, 128, 71);
const QColor sketchStructure(121, 121, 121);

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
    if (length > 0) {
        const QPointF u = along / length, n(-u.y(), u.x());
        for (auto [tip, direction] : {std::pair{from, u}, std::pair{to, -u}})
            p.drawPolygon(QPolygonF({tip, tip + 6 * direction + 2.5 * n, tip + 6 * direction - 2.5 * n}));
    }
    QFont font = p.font();
    font.setPixelSize(13);
    font.setItalic(true);
    p.setFont(font);
    const QPointF at = (from + to) / 2 + textOffset;
    p.drawText(at, letter);
    const double advance = QFontMetricsF(font).horizontalAdvance(letter);
    font.setPixelSize(9);
    p.setFont(font);
    p.drawText(at + QPointF(advance, 4), sub);
    p.restore();
}

/// A plain drawing of the model a page describes, for a program without its own pictures:
/// ground, layers and the structure of the kind the file name tells, and for the slope the
/// symbols of its page's fields.
QPixmap sketchFor(const QString& name) {
    QPixmap pixmap(420, 180);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    auto polygon = [&p](const QColor& colour, std::initializer_list<QPointF> points) {
        p.setBrush(colour);
        p.drawPolygon(QPolygonF(QVector<QPointF>(points)));
    };
    const QString n = name.toLower();
    if (n.startsWith(QLatin1String("slope"))) {
        polygon(sketchSoilA, {{20, 160}, {20, 120}, {140, 120}, {220, 50}, {400, 50}, {400, 160}});
        if (n == QLatin1String("slopewizard.png")) {
            p.setPen(QPen(Qt::blue, 1.2, Qt::DashLine));
            p.drawPolyline(QPolygonF({{20, 135}, {160, 135}, {300, 90}, {400, 90}}));
            // Slope and ground; the crest level carried over the toe for the slope's height.
            p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
            p.drawLine(QPointF(112, 50), QPointF(220, 50));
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
    } else if (n.startsWith(QLatin1String("pipeline"))) {
        polygon(sketchSoilA, {{20, 20}, {400, 20}, {400, 170}, {20, 170}});
        p.setBrush(sketchStructure);
        p.drawEllipse(QPointF(210, 105), 34, 34);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(210, 105), 26, 26);
    } else if (n.contains(QLatin1String("wall")) || n.startsWith(QLatin1String("sheetpile"))) {
        polygon(sketchSoilB, {{20, 170}, {20, 130}, {400, 130}, {400, 170}});
        polygon(sketchSoilA, {{230, 130}, {230, 40}, {400, 25}, {400, 130}});
        if (n.startsWith(QLatin1String("sheetpile"))) {
            p.setPen(QPen(sketchStructure.darker(), 4));
            p.drawLine(QPointF(230, 40), QPointF(230, 160));
        } else if (n.startsWith(QLatin1String("gabion"))) {
            for (int i = 0; i < 3; ++i)
                polygon(sketchStructure, {{150.0 + 15 * i, 130.0 - 30 * i},
                                          {235.0, 130.0 - 30 * i},
                                          {235.0, 100.0 - 30 * i},
                                          {150.0 + 15 * i, 100.0 - 30 * i}});
        } else {
            polygon(sketchStructure, {{200, 140}, {200, 40}, {230, 40}, {230, 140}});
        }
    } else {
        polygon(sketchSoilB, {{20, 170}, {20, 110}, {400, 110}, {400, 170}});
        polygon(sketchSoilA, {{20, 110}, {20, 80}, {400, 80}, {400, 110}});
        polygon(sketchStructure, {{160, 80}, {160, 60}, {260, 60}, {260, 80}});
        polygon(sketchStructure, {{200, 60}, {200, 20}, {220, 20}, {220, 60}});
    }
    const bool footing = n.startsWith(QLatin1String("vireoimage"));
    if (footing && n.contains(QLatin1String("load"))) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(210, 0), QPointF(210, 16));
        p.drawLine(QPointF(210, 16), QPointF(205, 9));
        p.drawLine(QPointF(210, 16), QPointF(215, 9));
        if (n.contains(QLatin1String("lateral"))) {
            p.drawLine(QPointF(170, 30), QPointF(198, 30));
            p.drawLine(QPointF(198, 30), QPointF(191, 25));
            p.drawLine(QPointF(198, 30), QPointF(191, 35));
        }
    } else if (n.contains(QLatin1String("load")) || n.endsWith(QLatin1String("q.png"))) {
        // The surcharge's arrows end on the ground surface of the sketch.
        const bool slope = n.startsWith(QLatin1String("slope"));
        const bool pipe = n.startsWith(QLatin1String("pipeline"));
        p.setPen(QPen(Qt::red, 1.5));
        for (int x = 260; x <= 390; x += 26) {
            const double tip = slope ? 48.0 : pipe ? 18.0 : 38.0 - (x - 230) * 15.0 / 170.0;
            p.drawLine(QPointF(x, tip - 15), QPointF(x, tip));
            p.drawLine(QPointF(x, tip), QPointF(x - 4, tip - 6));
            p.drawLine(QPointF(x, tip), QPointF(x + 4, tip - 6));
        }
    }
    return pixmap;
}

} // namespace

QPixmap wizardPicture(const QString& fileName) {
    const QString path = QStringLiteral(":/images/resources/") + fileName;
    if (QFile::exists(path)) {
        QPixmap pixmap(path);
        if (!pixmap.isNull())
            return pixmap;
    }
    return sketchFor(fileName);
}

void showPicture(QLabel* label, const QString& fileName) {
    if (!label)
        return;
    if (fileName.isEmpty())
        label->setPixmap(QPixmap());
    else
        label->setPixmap(wizardPicture(fileName));
}

} // namespace vireo
