/*
 * Shows the descriptive data of the current project for editing, and remembers the engineer and
 * organization as defaults for later projects. resetData() puts the stored defaults into the
 * project and calls loadData() to show them; applyData() writes the fields back. saveDefaults_
 * links the two: it is set by a reset and makes the next successful apply store the defaults. The
 * project is looked up on each call, so these methods also cope with there being none.
 */
#include "lo/gui/WizardProjectDetails.h"

#include "eng/Project.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "ovk/TestInformation.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lo {

namespace {
// The context is the name the page also carries as its object name. tr() would look under the
// qualified class name instead and miss texts filed here.
QString detailsTr(const char* text) { return QCoreApplication::translate("WizardProjectDetailsBase", text); }

// Null without an application, or when its project is not an eng::Project, so callers test the
// result.
eng::Project* detailsProject() {
    kfx::Application* app = kfx::Application::instance();
    return app ? dynamic_cast<eng::Project*>(app->project()) : nullptr;
}

const char* const assessorKey = "defaultAssessor";
const char* const organizationKey = "defaultOrganization";

// A key that was not stored before gives an empty string, which resetData() takes as the sign to
// use "None".
QString storedDefault(const char* name) {
    return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(name))).toString();
}
} // namespace

WizardProjectDetails::WizardProjectDetails(QWidget* parent) : ovk::WizardTabs(parent) {
    setObjectName(QStringLiteral("WizardProjectDetailsBase"));
    resize(627, 546);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("vboxLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto* tabs = new ovk::TabWidget(this);
    tabs_ = tabs;
    outer->addWidget(tabs);
    // Created without a parent: addTab() below takes ownership of the page. Its title is left
    // empty there and set by retranslateUi().
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    tabs->addTab(tab, QString());
    tabBar = tabs->tabBar();
    auto* column = new QVBoxLayout(tab);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    // Adds one line of label and field and returns the field. The label stays blank for now; its
    // untranslated text goes into labels_, from which retranslateUi() can translate it again at
    // any time. The leading spacer and the label's right alignment keep the label next to its
    // field.
    auto row = [this, tab, column](const char* labelName, const char* text, const char* editName, bool fill) {
        auto* line = new QHBoxLayout();
        line->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* label = new QLabel(tab);
        label->setObjectName(QString::fromLatin1(labelName));
        // One column for the labels, so that the fields line up.
        label->setMinimumWidth(140);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_.emplace_back(label, text);
        auto* edit = new QLineEdit(tab);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMinimumWidth(100);
        edit->setAutoFillBackground(fill);
        line->addWidget(label);
        line->addWidget(edit, 1);
        column->addLayout(line);
        return edit;
    };
    lineEditTitle = row("textLabelProjectName", "Project name", "lineEditTitle", true);
    // Stands until loadData() finds a project and shows that project's title.
    lineEditTitle->setText(QStringLiteral("New Project"));
    lineEditRef = row("textLabelRef", "Reference number", "lineEditRef", false);
    lineEditLocation = row("textLabelLocation", "Location", "lineEditLocation", false);
    lineEditMap = row("textLabelMap", "Map reference", "lineEditMap", false);
    auto* separator = new QFrame(tab);
    separator->setObjectName(QStringLiteral("line"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    column->addWidget(separator);
    lineEditAssessorName = row("textLabelAssessorName", "Engineer name", "lineEditAssessorName", true);
    lineEditAssessorOrganization =
        row("labelAssessorOrganization", "Organization", "lineEditAssessorOrganization", true);

    auto* commentsRow = new QHBoxLayout();
    auto* commentsLabel = new QLabel(tab);
    commentsLabel->setObjectName(QStringLiteral("textLabel2_2_2_3_2_2"));
    labels_.emplace_back(commentsLabel, "Comments:");
    testInformationButton = new QPushButton(tab);
    testInformationButton->setObjectName(QStringLiteral("testInformationButton"));
    commentsRow->addWidget(commentsLabel);
    commentsRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    commentsRow->addWidget(testInformationButton);
    column->addLayout(commentsRow);
    textEditComments = new QTextEdit(tab);
    textEditComments->setObjectName(QStringLiteral("textEditComments"));
    textEditComments->setMinimumHeight(20);
    // The stretch of 1 gives spare height to the comments, since the rows around them have none.
    column->addWidget(textEditComments, 1);
    auto* tagsLabel = new QLabel(tab);
    tagsLabel->setObjectName(QStringLiteral("textLabelTags"));
    tagsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labels_.emplace_back(tagsLabel, "Tags:");
    column->addWidget(tagsLabel);
    lineEditTags = new QLineEdit(tab);
    lineEditTags->setObjectName(QStringLiteral("lineEditTags"));
    lineEditTags->setMinimumWidth(500);
    lineEditTags->setAutoFillBackground(true);
    column->addWidget(lineEditTags);

    setTabOrder(tabs, lineEditTitle);
    setTabOrder(lineEditTitle, lineEditRef);
    setTabOrder(lineEditRef, lineEditLocation);
    setTabOrder(lineEditLocation, lineEditMap);
    setTabOrder(lineEditMap, lineEditAssessorName);
    setTabOrder(lineEditAssessorName, lineEditAssessorOrganization);
    setTabOrder(lineEditAssessorOrganization, textEditComments);

    // Has to come after the labels and the button exist, as it walks labels_ and sets the button's
    // text.
    retranslateUi();
    connect(testInformationButton, &QPushButton::clicked, this, &WizardProjectDetails::showTestInformation);
    connect(lineEditTags, &QLineEdit::cursorPositionChanged, this, &WizardProjectDetails::updateTagsMask);
    lineEditTags->setPlaceholderText(detailsTr("Add tags to help find projects later.") + QLatin1Char(' ') +
                                     detailsTr("e.g. 'Railway; Embankment; London Clay'"));
}

// Can be called again after a change of language: the texts are looked up anew from the
// untranslated ones.
void WizardProjectDetails::retranslateUi() {
    setWindowTitle(detailsTr("Project Details"));
    tabs_->setTabText(0, detailsTr("General"));
    for (auto& [label, text] : labels_)
        label->setText(detailsTr(text));
    testInformationButton->setText(detailsTr("Test Information..."));
}

// Replaces the engineer and organization in the project itself, not just in the fields. Without a
// project the fields stay as they are, but the defaults are still marked for saving.
void WizardProjectDetails::resetData() {
    QString assessor = storedDefault(assessorKey);
    QString organization = storedDefault(organizationKey);
    // There is no registration record of the computer on this platform: "None" stands in.
    if (assessor.isEmpty())
        assessor = QStringLiteral("None");
    if (organization.isEmpty())
        organization = QStringLiteral("None");
    if (eng::Project* project = detailsProject()) {
        project->setEngineer(assessor);
        project->setOrganization(organization);
    }
    saveDefaults_ = true;
    // Runs after the setters, so that the fields show the new values. Loaded earlier, they would
    // hold the old names, and the next applyData() would write those back.
    loadData();
}

void WizardProjectDetails::applyData() {
    eng::Project* project = detailsProject();
    // Leaves saveDefaults_ as it is, so a later apply that finds a project still stores the
    // defaults.
    if (!project)
        return;
    project->setTitle(lineEditTitle->text());
    project->setEngineer(lineEditAssessorName->text());
    project->setOrganization(lineEditAssessorOrganization->text());
    project->setLocation(lineEditLocation->text());
    project->setReference(lineEditRef->text());
    project->setMapReference(lineEditMap->text());
    project->setComments(textEditComments->toPlainText());
    project->setTags(lineEditTags->text());
    // Done once after a reset. If the first apply has engineer "A" and a later one "B", the
    // project becomes "B" while the stored default remains "A".
    if (saveDefaults_) {
        QSettings& settings = kfx::Settings::qSettings();
        settings.setValue(kfx::Settings::key(QString::fromLatin1(assessorKey)), QString(project->engineer()));
        settings.setValue(kfx::Settings::key(QString::fromLatin1(organizationKey)),
                          QString(project->organization()));
        // Writes the defaults out now instead of leaving it to the event loop.
        settings.sync();
        saveDefaults_ = false;
    }
}

// Without a project the fields keep what they show.
void WizardProjectDetails::loadData() {
    eng::Project* project = detailsProject();
    if (project) {
        lineEditTitle->setText(project->title());
        lineEditAssessorName->setText(project->engineer());
        lineEditAssessorOrganization->setText(project->organization());
        lineEditLocation->setText(project->location());
        lineEditRef->setText(project->reference());
        lineEditMap->setText(project->mapReference());
        textEditComments->setPlainText(project->comments());
        // The separator is the user's help while typing, not part of a shown value.
        const QSignalBlocker block(lineEditTags);
        // setText() leaves the cursor at the end, which would reach updateTagsMask() and turn
        // "Railway" into "Railway;". The blocker lasts to the end of this block.
        lineEditTags->setText(project->tags());
    }
    testInformationButton->show();
}

void WizardProjectDetails::showTestInformation() {
    // The dialog edits the current project's regression-test record; OK stores it, Cancel nothing.
    ovk::TestInformation dialog(this);
    dialog.exec();
}

// Keeps a separator waiting behind the tag being typed. Typing "R" into an empty field puts the
// cursor at 1, the text's length, so the text becomes "R;" and the cursor returns to 1. A
// following "a" gives "Ra;" with the cursor at 2 of 3, and nothing is added.
void WizardProjectDetails::updateTagsMask(int oldPosition, int newPosition) {
    (void)oldPosition;
    const QString text = lineEditTags->text();
    // Also ends the nested call: the setText() below moves the cursor to the new end and emits the
    // signal again, but the text then ends in a semicolon.
    if (newPosition != text.length() || text.endsWith(QLatin1Char(';')))
        return;
    // The line edit finishes its own move after this signal: the cursor goes back once it has.
    lineEditTags->setText(text + QLatin1Char(';'));
    // The position is the length before the separator was added, copied into the call because the
    // text may have changed by the time it runs. With the field as context, Qt drops the call if
    // the field is destroyed first.
    QMetaObject::invokeMethod(
        lineEditTags, [edit = lineEditTags, at = text.length()] { edit->setCursorPosition(at); },
        Qt::QueuedConnection);
}

} // namespace lo
