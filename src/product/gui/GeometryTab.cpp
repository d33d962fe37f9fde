/*
 * Runs a wizard geometry page from what its construction collects: bound fields, switches tied to
 * flags of the record, and texts to translate. Tabs, groups and boxes come first and finishSetup
 * comes last, because it connects only the fields and switches present by then. From there
 * loadData shows the record, applyData writes the page back into it, and an edit redraws the
 * pictures through preview. Next, Back and clicks on inner tabs go through acceptTab, with
 * shownTab_ remembering which tab is being left.
 */
#include "product/gui/GeometryTab.h"

#include "ovk/FieldCheck.h"
#include "ovk/NumericEditor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace vireo {

GeometryTab::GeometryTab(int kind, const char* context, QWidget* parent)
    : ovk::WizardTabs(parent), kind_(kind), fields_(context) {
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    tabWidget_ = new ovk::TabWidget(this);
    tabWidget_->setObjectName(QStringLiteral("generalTabWidget"));
    layout->addWidget(tabWidget_);
    tabBar = tabWidget_->tabBar();
    // Connected before a tab exists, so adding the first one already calls innerTabChanged and
    // takes shownTab_ from -1 to 0.
    connect(tabWidget_, &QTabWidget::currentChanged, this, &GeometryTab::innerTabChanged);
}

QGridLayout* GeometryTab::addTab(const char* name, const char* title, const char* pictureName,
                                 QLabel** picture) {
    auto* tab = new QWidget();
    tab->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(tab);
    grid->setSpacing(6);
    grid->setContentsMargins(9, 9, 9, 9);
    QLabel* label =
        pictureLabel(tab, tabWidget_->count() == 0 ? "geometryImageLabel" : "geometryImageLabel_2");
    showPicture(label, QString::fromLatin1(pictureName));
    grid->addWidget(label, 0, 0, 1, 2);
    pictures_.push_back(label);
    // The groups keep their height; what is left stays below them.
    grid->setRowStretch(9, 1);
    if (picture)
        *picture = label;
    // The tab starts without a title; retranslateUi sets it when finishSetup runs.
    tabWidget_->addTab(tab, QString());
    addText(tab, title);
    return grid;
}

// Keeps the pointer, not a copy, so the text must live as long as the page, as a string literal
// does.
void GeometryTab::addText(QWidget* widget, const char* text) { texts_.emplace_back(widget, text); }

void GeometryTab::retranslateUi() {
    fields_.retranslate();
    for (auto& [widget, text] : texts_) {
        const QString translated = fields_.tr(text);
        // indexOf gives -1 for a widget that is not a tab page; such a widget is then told apart
        // by its type.
        const int tab = tabWidget_->indexOf(widget);
        if (tab >= 0)
            tabWidget_->setTabText(tab, translated);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(translated);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(translated);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(translated);
    }
}

QGroupBox* GeometryTab::titledGroup(QWidget* parent, const char* name, int minimumWidth, const char* title,
                                    QBoxLayout*& rows) {
    QGroupBox* group = fieldGroup(parent, name, minimumWidth, rows);
    addText(group, title);
    return group;
}

QGroupBox* GeometryTab::checkableGroup(QWidget* parent, const char* name, int minimumWidth, const char* title,
                                       bool* flag, QBoxLayout*& rows) {
    QGroupBox* group = fieldGroup(parent, name, minimumWidth, rows);
    group->setCheckable(true);
    if (flag)
        bindSwitch(group, flag);
    addText(group, title);
    return group;
}

QCheckBox* GeometryTab::halfSpaceBox(QWidget* parent, bool* flag) {
    auto* box = new QCheckBox(parent);
    bindSwitch(box, flag);
    box->setObjectName(QStringLiteral("checkBoxHalfSpace"));
    addText(box, "Model as symmetrical half space");
    return box;
}

void GeometryTab::bindSwitch(QCheckBox* box, bool* flag) { switches_.push_back({box, nullptr, flag}); }

// The flag is read and written through this pointer on every load and apply, so it must not be
// null and must stay at its address while the page lives.
void GeometryTab::bindSwitch(QGroupBox* group, bool* flag) { switches_.push_back({nullptr, group, flag}); }

bool GeometryTab::validateInput() {
    const QScopedValueRollback<bool> checking(checkingPage_, true);
    return ovk::acceptFields(this);
}

bool GeometryTab::acceptTab(int index) {
    QWidget* tab = tabWidget_->widget(index);
    // An index without a tab, such as -1 from an empty tab widget, has nothing to check and is
    // accepted.
    return !tab || ovk::acceptFields(tab);
}

bool GeometryTab::nextTab() {
    return acceptTab(tabWidget_->currentIndex()) ? ovk::WizardTabs::nextTab() : true;
}

bool GeometryTab::previousTab() {
    return acceptTab(tabWidget_->currentIndex()) ? ovk::WizardTabs::previousTab() : true;
}

void GeometryTab::innerTabChanged(int index) {
    const int left = shownTab_;
    shownTab_ = index;
    // A page out of sight is set up, not walked: only a tab the user leaves is checked.
    if (checkingPage_ || !isVisible() || left < 0 || left == index || left >= tabWidget_->count())
        return;
    // The tab left is shown again while its fields are checked, so that a refusal points at
    // the field the user sees.
    {
        const QSignalBlocker block(tabWidget_);
        tabWidget_->setCurrentIndex(left);
    }
    // Set back before the check, so that a refusal returns with shownTab_ matching the tab on
    // show. Going from tab 0 to tab 1, it is 1, then 0 here, and 1 again only once tab 0 accepts.
    shownTab_ = left;
    if (!acceptTab(left))
        return;
    {
        const QSignalBlocker block(tabWidget_);
        tabWidget_->setCurrentIndex(index);
    }
    shownTab_ = index;
}

void GeometryTab::loadData() {
    fields_.show();
    for (const Switch& s : switches_) {
        if (s.box)
            s.box->setChecked(*s.flag);
        else
            s.group->setChecked(*s.flag);
    }
}

void GeometryTab::applyData() {
    fields_.write();
    for (const Switch& s : switches_)
        *s.flag = s.box ? s.box->isChecked() : s.group->isChecked();
}

void GeometryTab::finishSetup() {
    retranslateUi();
    fields_.setParameterNames();
    updateUnits();
    // Connected after the texts and units are set, so that setting up does not redraw the
    // pictures.
    for (const PageFields::Field& field : fields_.fields())
        connect(field.editor, qOverload<>(&ovk::NumericEditor::valueChanged), this,
                &GeometryTab::updatePreview);
    for (const Switch& s : switches_) {
        if (s.box)
            connect(s.box, &QCheckBox::toggled, this, &GeometryTab::updatePreview);
        else
            connect(s.group, &QGroupBox::toggled, this, &GeometryTab::updatePreview);
    }
}

// On false, value is left as it was, so a caller must test the result before using it.
bool GeometryTab::typed(const char* editorName, double& value) const {
    ovk::NumericEditor* field = fields_.editor(editorName);
    if (!field || !field->refusal().isEmpty())
        return false;
    value = field->value();
    return true;
}

void GeometryTab::updatePreview() {
    ModelPreview drawing;
    if (!preview(drawing))
        return;
    // Drawn once and shared by the pictures of all inner tabs.
    const QPixmap picture = drawPreview(drawing);
    for (QLabel* label : pictures_)
        label->setPixmap(picture);
}

} // namespace vireo
