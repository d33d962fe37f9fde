/*
 * Runs a modal dialog with a list of page icons on the left, a stack of pages on the right and a
 * row of buttons below. Pages are added with insertPage and initialize then shows the first one.
 * Moving between pages goes through the list: next and back change its current row, and its signal
 * runs currentPageChanged, which validates and saves the page being left before the stack follows.
 * showSinglePage bypasses the list to show one page under its own title, with OK in place of the
 * step buttons. Insertion order ties list rows, stack indexes and pages_ together.
 */
#include "ovk/Wizard.h"
#include "ovk/FormIcons.h"

#include "kfx/app/Settings.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/MessageDialog.h"
#include "ovk/WizardTabs.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ovk {

namespace {
// Gives the free functions, lambdas and methods here one fixed translation context, so the texts
// are looked up under the same name whatever class the object really has.
QString wizardTr(const char* text) { return QCoreApplication::translate("ovk::Wizard", text); }

QIcon wizardIcon(const QString& path) {
    return QIcon(wizardPagePicture(path, Wizard::iconWidth, Wizard::iconHeight));
}
} // namespace

Wizard::Wizard(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    // -1 means that no page has been shown yet. highlightPage then skips the work on a previous
    // page.
    currentPage_ = -1;
    buildForm();
    // The form comes first because the connections need the widgets it creates.
    connectSignals();
    // Changing window flags hides a visible window, which does no harm here as the dialog has not
    // been shown yet.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

Wizard::~Wizard() = default;

void Wizard::buildForm() {
    setObjectName(QStringLiteral("Wizard"));
    setWindowTitle(QStringLiteral("Wizard"));
    resize(748, 550);
    setMinimumSize(670, 490);
    setSizeGripEnabled(true);
    setModal(true);
    setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* listGrid = new QGridLayout();
    listGrid->setSpacing(6);
    listGlobalOptions = new QListWidget(this);
    listGlobalOptions->setObjectName(QStringLiteral("listGlobalOptions"));
    // Icon mode by default lays items out from left to right, wraps them and lets the user drag
    // them. The three settings that follow turn it into one fixed column.
    listGlobalOptions->setViewMode(QListView::IconMode);
    listGlobalOptions->setFlow(QListView::TopToBottom);
    listGlobalOptions->setMovement(QListView::Static);
    listGlobalOptions->setWrapping(false);
    listGlobalOptions->setSpacing(1);
    // The list still has a current item, which drives the paging, but no selection colour.
    // highlightPage marks the current page with a bold font and another icon instead.
    listGlobalOptions->setSelectionMode(QAbstractItemView::NoSelection);
    listGlobalOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listGlobalOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listGlobalOptions->setLineWidth(3);
    listGlobalOptions->setTextElideMode(Qt::ElideNone);
    listGlobalOptions->setIconSize(QSize(iconWidth, iconHeight));
    listGlobalOptions->setMinimumHeight(385);
    listGlobalOptions->setMaximumWidth(90);
    listGlobalOptions->setBaseSize(100, 100);
    QSizePolicy listPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listPolicy.setHorizontalStretch(1);
    listPolicy.setVerticalStretch(4);
    listGlobalOptions->setSizePolicy(listPolicy);
    // The three spacers are kept as members because setSpacers resizes them later. The layout owns
    // them once they are added.
    leftSpacer_ = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    upperSpacer_ = new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);
    lowerSpacer_ = new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);
    listGrid->addItem(upperSpacer_, 0, 1);
    listGrid->addItem(leftSpacer_, 1, 0);
    listGrid->addWidget(listGlobalOptions, 1, 1);
    listGrid->addItem(lowerSpacer_, 2, 1);
    grid->addLayout(listGrid, 0, 0);

    stackedWidgetGlobalOptions = new QStackedWidget(this);
    stackedWidgetGlobalOptions->setObjectName(QStringLiteral("stackedWidgetGlobalOptions"));
    stackedWidgetGlobalOptions->setMinimumSize(500, 400);
    QSizePolicy stackPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stackPolicy.setHorizontalStretch(4);
    stackPolicy.setVerticalStretch(2);
    stackedWidgetGlobalOptions->setSizePolicy(stackPolicy);
    stackedWidgetGlobalOptions->setAutoFillBackground(true);
    // Six empty slots are made in advance, and insertPage fills them in order. Each has an outer
    // layout whose first item is an inner horizontal one, a structure insertPage relies on.
    for (const char* name : {"page0", "page_1", "page_2", "page_3", "page_4", "page_5"}) {
        auto* placeholder = new QWidget(stackedWidgetGlobalOptions);
        placeholder->setObjectName(QString::fromLatin1(name));
        auto* outer = new QVBoxLayout(placeholder);
        outer->setContentsMargins(9, 9, 9, 9);
        outer->setSpacing(6);
        auto* inner = new QHBoxLayout();
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        outer->addLayout(inner);
        slotLayouts_.push_back(outer);
        stackedWidgetGlobalOptions->addWidget(placeholder);
    }
    stackedWidgetGlobalOptions->setCurrentIndex(0);
    grid->addWidget(stackedWidgetGlobalOptions, 0, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(5);
    buttons->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto button = [this](const char* name, const QString& text, const QString& shortcut) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog push buttons are auto-default, so Enter in an input field could press one
        // and change the page or close the wizard.
        b->setAutoDefault(false);
        // An explicit shortcut replaces the one Qt takes from the ampersand in the text, so Alt+N
        // holds in every translation. Buttons without one, Cancel and OK, keep the key from their
        // text.
        if (!shortcut.isEmpty())
            b->setShortcut(QKeySequence(shortcut));
        return b;
    };
    buttonHelp = button("buttonHelp", wizardTr("&Help"), QStringLiteral("F1"));
    buttonCancel = button("buttonCancel", wizardTr("&Cancel"), QString());
    buttonBack = button("buttonBack", wizardTr("<&Back"), QStringLiteral("Alt+B"));
    buttonBack->setEnabled(false);
    buttonNext = button("buttonNext", wizardTr("&Next>"), QStringLiteral("Alt+N"));
    // OK and Finish are both created, and the two display modes hide the one they do not use:
    // showFirstPage hides OK, showSinglePage hides Finish.
    buttonOk = button("buttonOk", wizardTr("&OK"), QString());
    buttonFinish = button("buttonFinish", wizardTr("&Finish"), QStringLiteral("Alt+F"));
    buttons->addWidget(buttonHelp);
    buttons->addSpacerItem(new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QPushButton* b : {buttonCancel, buttonBack, buttonNext, buttonOk, buttonFinish})
        buttons->addWidget(b);
    buttons->addSpacerItem(new QSpacerItem(7, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->addItem(new QSpacerItem(16, 4, QSizePolicy::Minimum, QSizePolicy::Minimum), 2, 1);
}

// The page goes into the next free slot, so its index in pages_ equals its index in the stack.
// Pages must be inserted in the order of the steps.
void Wizard::insertPage(WizardTabs* page) {
    const std::size_t slot = pages_.size();
    // With all six slots taken the page is not added and stays with the caller, without any
    // message.
    if (slot >= slotLayouts_.size())
        return;
    pages_.push_back(page);
    // The cast holds because buildForm puts the inner horizontal layout first in every slot.
    // Adding the widget also makes the slot's placeholder its parent, which then deletes it.
    static_cast<QHBoxLayout*>(slotLayouts_[slot]->itemAt(0)->layout())->addWidget(page);
}

void Wizard::initialize() {
    // The icon pairs must be loaded before showFirstPage, since highlightPage takes its pictures
    // from them. Each call appends the pairs again, so initialize is meant to run once.
    setUpIcons();
    createPageItems();
    showFirstPage();
}

void Wizard::connectSignals() {
    // showFirstPage takes this connection away for a moment and makes it again, so both places
    // must name the same signal and slot.
    connect(listGlobalOptions, &QListWidget::currentItemChanged, this, &Wizard::currentPageChanged);
    connect(buttonNext, &QPushButton::clicked, this, &Wizard::next);
    connect(buttonBack, &QPushButton::clicked, this, &Wizard::back);
    connect(buttonOk, &QPushButton::clicked, this, &Wizard::ok);
    connect(buttonCancel, &QPushButton::clicked, this, &Wizard::cancel);
    connect(buttonHelp, &QPushButton::clicked, this, &Wizard::help);
    connect(this, &QDialog::finished, this, &Wizard::cancel);
}

void Wizard::setUpIcons() {
    for (const char* name :
         {"vireoProject", "vireoGeometry", "vireoMaterials", "vireoLoads", "vireoFactors", "vireoAnalysis"}) {
        const QString base = QStringLiteral(":/icons/") + QString::fromLatin1(name);
        // The first of each pair is the normal picture, the second, whose name ends in b, the
        // highlighted one. highlightPage depends on this order.
        iconPairs.append({base + QStringLiteral(".png"), base + QStringLiteral("b.png")});
    }
    // These sizes replace the ones from buildForm, so that the column is just 10 pixels wider than
    // the icons.
    listGlobalOptions->setMaximumWidth(iconWidth + 10);
    listGlobalOptions->setBaseSize(iconWidth + 20, 100);
    listGlobalOptions->setIconSize(QSize(iconWidth, iconHeight));
}

void Wizard::setSpacers(int leftWidth, int leftHeight, int otherWidth, int otherHeight) {
    leftSpacer_->changeSize(leftWidth, leftHeight, QSizePolicy::Fixed, QSizePolicy::Fixed);
    upperSpacer_->changeSize(otherWidth, otherHeight, QSizePolicy::Fixed, QSizePolicy::Fixed);
    lowerSpacer_->changeSize(otherWidth, otherHeight, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Qt does not notice a changed spacer by itself. Without invalidating the layout the old sizes
    // would stay until something else caused a new layout.
    if (layout())
        layout()->invalidate();
}

void Wizard::showFirstPage() {
    // After a page shown alone the wizard is whole again, under its own title.
    if (singlePage_)
        setWindowTitle(wizardTitle_);
    // Clearing the flag lets the next showSinglePage save the wizard's title again.
    singlePage_ = false;
    listGlobalOptions->show();
    buttonFinish->show();
    buttonBack->show();
    buttonNext->show();
    // The signal is cut off so that moving to row 0 does not run currentPageChanged. That would
    // validate and save the page last open, and a failed check would put the list back on it.
    disconnect(listGlobalOptions, &QListWidget::currentItemChanged, this, &Wizard::currentPageChanged);
    listGlobalOptions->setCurrentRow(0);
    // currentPage_ still holds the page shown before, so its highlight is removed here. If that
    // was page 0 too, this still works, as the old highlight is cleared before the new one is set.
    highlightPage(0, currentPage_);
    // Needed on the first showing, when the previous page is -1 and highlightPage leaves the stack
    // alone.
    stackedWidgetGlobalOptions->setCurrentIndex(0);
    connect(listGlobalOptions, &QListWidget::currentItemChanged, this, &Wizard::currentPageChanged);
    // Set by hand, because the disconnected slot did not do it.
    currentPage_ = 0;
    buttonOk->hide();
    buttonBack->setEnabled(false);
    buttonNext->setEnabled(true);
    setSpacers(10, 20, 20, 9);
    setMinimumSize(840, 600);
    resize(840, 600);
}

// Moves the stack and the highlight from one page to another. It neither validates nor saves,
// which is the caller's task, and it does not touch currentPage_.
void Wizard::highlightPage(int current, int previous) {
    auto iconOf = [this](int page, bool highlighted) {
        const int index = iconIndex(page);
        // A page without a picture pair gets an empty icon instead of an access beyond the list.
        if (index < 0 || index >= iconPairs.size())
            return QIcon();
        return wizardIcon(highlighted ? iconPairs[index].second : iconPairs[index].first);
    };
    if (previous != -1) {
        stackedWidgetGlobalOptions->setCurrentIndex(current);
        if (QListWidgetItem* item = listGlobalOptions->item(previous)) {
            QFont font = item->font();
            font.setBold(false);
            item->setFont(font);
            item->setForeground(Qt::black);
            item->setBackground(Qt::white);
            item->setIcon(iconOf(previous, false));
        }
    }
    if (QListWidgetItem* item = listGlobalOptions->item(current)) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setIcon(iconOf(current, true));
    }
}

// Runs after the list has already moved, so a refusal has to move it back. Only the page being
// left is checked: a click from page 1 to page 4 does not validate pages 2 and 3.
void Wizard::currentPageChanged(QListWidgetItem* current, QListWidgetItem* previous) {
    const int a = listGlobalOptions->row(current);
    const int b = previous ? listGlobalOptions->row(previous) : -1;
    if (b >= 0 && b < static_cast<int>(pages_.size())) {
        if (!pages_[static_cast<std::size_t>(b)]->validateInput()) {
            // Signals are blocked so that putting the row back does not call this slot again. If
            // page 2 fails on the way to page 3, the list returns to 2, and the stack and buttons
            // are still as they were.
            const QSignalBlocker block(listGlobalOptions);
            listGlobalOptions->setCurrentRow(b);
            currentPage_ = b;
            return;
        }
        // Saved only after the check has passed, and before the next page appears.
        pages_[static_cast<std::size_t>(b)]->saveData();
    }
    const int last = listGlobalOptions->count() - 1;
    buttonNext->setEnabled(a != last);
    buttonBack->setEnabled(a != 0);
    highlightPage(a, b);
    // next and back compare this value before and after moving the row to learn whether the change
    // was accepted, so it must end up as the page really shown.
    currentPage_ = a;
}

WizardTabs* Wizard::stackPage() const {
    // The stack is asked rather than currentPage_, because showSinglePage switches the stack
    // alone. An index whose slot holds no page gives null.
    const int index = stackedWidgetGlobalOptions->currentIndex();
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

void Wizard::next() {
    WizardTabs* page = stackPage();
    // The page gets the first chance: while it can step to another of its own tabs, the wizard
    // stays on it.
    if (page && page->nextTab())
        return;
    // The cast comes before the subtraction, so that without pages the result is -1 and not a huge
    // unsigned number.
    const int last = static_cast<int>(pages_.size()) - 1;
    if (currentPage_ < last) {
        const int from = currentPage_;
        // The slot runs inside this call, so currentPage_ is up to date on the next line. From
        // page 1 it is 2 if page 1 validated, and still 1 if not.
        listGlobalOptions->setCurrentRow(currentPage_ + 1);
        // A page that did not validate keeps the wizard, and its tab, where they were.
        if (currentPage_ != from)
            pages_[static_cast<std::size_t>(currentPage_)]->showFirstTab();
    }
    buttonNext->setEnabled(currentPage_ != last);
}

void Wizard::back() {
    WizardTabs* page = stackPage();
    // Mirrors next: the page's own tabs are walked back first, and only then does the list move up
    // one row.
    if (!(page && page->previousTab())) {
        if (listGlobalOptions->currentItem()) {
            const int from = currentPage_;
            listGlobalOptions->setCurrentRow(listGlobalOptions->currentRow() - 1);
            // The earlier page opens at its last tab, so Back retraces the steps Next took. An
            // unchanged currentPage_ means the page being left did not validate.
            if (currentPage_ != from && currentPage_ >= 0 && currentPage_ < static_cast<int>(pages_.size()))
                pages_[static_cast<std::size_t>(currentPage_)]->showLastTab();
        } else {
            buttonBack->setEnabled(false);
        }
    }
    if (listGlobalOptions->currentRow() == 0)
        buttonBack->setEnabled(false);
    buttonNext->setEnabled(currentPage_ != static_cast<int>(pages_.size()) - 1);
}

void Wizard::ok() {
    WizardTabs* page = stackPage();
    // With invalid input nothing is applied and the dialog stays open for correction.
    if (page && page->validateInput()) {
        page->applyData();
        // A page shown alone changed the project under the window: its views follow.
        if (Form* form = Form::current()) {
            form->updateLoadCaseRange();
            form->viewer()->updateView();
            form->updateMainExplorers();
        }
        // hide() does not emit QDialog's finished signal, so cancel is not run and no cancelled
        // signal goes out after a successful OK.
        hide();
    }
}

// Only brings the window up to date and closes the wizard. It does not read the pages, so their
// data must have reached the project before the call.
void Wizard::finish() {
    if (Form* form = Form::current()) {
        form->viewer()->updateView();
        form->viewer()->zoomAll();
        form->updateMainExplorers();
        form->resetUi();
        // The scenarios the wizard set up get their tabs now.
        form->updateLoadCaseRange();
    }
    // The wizard's work is done: the tips open over the model it built, not over the wizard.
    hide();
    // This blocks until the tips are closed, because the dialog runs its own event loop.
    showTipDialog();
}

void Wizard::cancel() {
    // Escape, the title bar, Cancel and the dialog's end all come here: one signal each time.
    if (cancelling_ || !isVisible())
        return;
    // Slots of cancelled may close the wizard and so come back here, and the flag makes that
    // second call return at once. Such a slot must not delete the wizard directly, since hide()
    // and the reset of the flag still follow.
    cancelling_ = true;
    emit cancelled();
    hide();
    cancelling_ = false;
}

void Wizard::help() {
    if (Form* form = Form::current())
        form->openHelp();
}

void Wizard::showSinglePage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size()))
        return;
    // Saved only when coming from the full wizard. A second single page in a row would otherwise
    // store "Project Details" as the wizard's title, and showFirstPage would restore that.
    if (!singlePage_)
        wizardTitle_ = windowTitle();
    singlePage_ = true;
    setWindowTitle(tr("Project Details"));
    WizardTabs* page = pages_[static_cast<std::size_t>(index)];
    page->updateData(false);
    // The stack is switched directly, leaving the list row and currentPage_ alone. No other page
    // is therefore validated or saved, and ok finds this page through stackPage.
    stackedWidgetGlobalOptions->setCurrentIndex(index);
    page->loadData();
    page->showFirstTab();
    listGlobalOptions->hide();
    buttonOk->show();
    buttonFinish->hide();
    buttonBack->hide();
    buttonNext->hide();
    // The list is hidden, so its spacers shrink to nothing and leave no empty strip beside the
    // page.
    setSpacers(0, 0, 0, 0);
}

// Builds the tips as rich text. Sentences are cut into separately translated pieces around links
// and pictures, so the order of the pieces is fixed and the spaces between them are mostly added
// in code.
QString Wizard::tipText() {
    // The window's pictures are drawn by the program, not read from files: the text carries them.
    const auto inlinePicture = [](FormIcon icon) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Painted at 24 pixels and shown at 12, which leaves enough detail for screens with a
        // scale of two.
        formPixmap(icon, 24).save(&buffer, "PNG");
        // The picture travels inside the text as base64 PNG data. The two hard spaces at the end
        // separate it from the words that follow, so those pieces start without a space.
        return QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()) +
               QStringLiteral("\" width=\"12\" height=\"12\">&nbsp;&nbsp;");
    };
    const QString solveImage = inlinePicture(FormIcon::Solve);
    const QString lockImage = inlinePicture(FormIcon::Unlock);
    QString text = QStringLiteral("<div align=\"justify\">");
    text += QStringLiteral("<h4>") + wizardTr("1) Solving the Problem") + QStringLiteral("</h4>");
    text += QStringLiteral("<p>") + wizardTr("To solve the problem, click on the solve icon") +
            QLatin1Char(' ') + solveImage + wizardTr("in the analysis toolbar.") + QStringLiteral("</p>");
    text += QStringLiteral("<h4>") + wizardTr("2) After Solving:") + QStringLiteral("</h4>");
    text +=
        QStringLiteral("<p>") + wizardTr("To modify the model after solving you must") +
        QStringLiteral(" \"") + wizardTr("unlock") + QStringLiteral("\" ") +
        wizardTr("by clicking on the padlock icon") + QLatin1Char(' ') + lockImage +
        wizardTr(
            "in the analysis toolbar. The project is locked to prevent inadvertent modifications being made "
            "to the model whilst you examine the results.") +
        QStringLiteral("</p><p>") + wizardTr("Once you have unlocked your model, you can:") +
        QStringLiteral("</p>");
    text +=
        QStringLiteral("<em>") + wizardTr("Change the Geometry") + QStringLiteral("</em><ul><li>") +
        wizardTr(
            "To move any geometrical object, such as a solid, boundary or vertex, select and drag it with "
            "the mouse or use the") +
        QStringLiteral(" <a href=\"sec:graphicalInterfaceGE\">") + wizardTr("Geometry Editor") +
        QStringLiteral("</a>.</li><li>") + wizardTr("Use the blue") +
        QStringLiteral(" <a href=\"sec:geometryDrawingFunctions\">") + wizardTr("'Draw' buttons") +
        QStringLiteral("</a> ") + wizardTr("to add new geometrical objects (e.g. extra soil layers).") +
        QLatin1Char(' ') + wizardTr("The video tutorials on the") +
        QStringLiteral(" <a href=\"https://www.corvane.com/tutorials\">") + wizardTr("website") +
        QStringLiteral("</a> ") + wizardTr("for guidance.") + QStringLiteral("</li></ul>");
    text += QStringLiteral("<em>") + wizardTr("Modify Materials") + QStringLiteral("</em><ul><li>") +
            wizardTr("Built-in materials (marked with a padlock) cannot be edited, but you can") +
            QStringLiteral(" <a href=\"sec:materialUserDefined\">") + wizardTr("'Duplicate'") +
            QStringLiteral("</a> ") +
            wizardTr("them (via right click in the Materials Explorer) and then edit the duplicate copy.") +
            QStringLiteral("</li></ul>");
    text +=
        QStringLiteral("<em>") + wizardTr("Change Other Properties") + QStringLiteral("</em><ul><li>") +
        wizardTr("Non-geometrical properties can be changed using the") +
        QStringLiteral(" <a href=\"sec:graphicalInterfacePE\">") + wizardTr("Property Editor") +
        QStringLiteral("</a>.</li><li>") +
        wizardTr(
            "Multiple partial factor sets and long term / short term analyses can be specified using the") +
        QStringLiteral(" <a href=\"sec:scenarioManager\">") + wizardTr("Scenario Manager") +
        QStringLiteral("</a>.</li></ul></div><br>");
    return text;
}

void Wizard::showTipDialog() {
    kfx::Settings* settings = kfx::Settings::instance();
    // Without settings the tips count as wanted.
    if (settings && !settings->showTip())
        return;
    // The tips are the same after every wizard: a window shows them once.
    Form* form = Form::current();
    if (form && form->quickTipsShown())
        return;
    // Marked before the dialog opens, because its event loop could let another request for the
    // tips arrive while it is still open. Without a form nothing is remembered.
    if (form)
        form->setQuickTipsShown();
    // The wizard's parent is used, not the wizard, which finish has already hidden.
    auto* dialog = new MessageDialog(parentWidget(), MessageDialog::OkKind);
    dialog->setTitle(wizardTr("Quick Tips"));
    dialog->setCheckBoxEnabled(true);
    dialog->setCheckBoxChecked(false);
    dialog->setText(tipText());
    connect(dialog, &MessageDialog::checkBoxClicked, this, &Wizard::setShowTipDialog);
    dialog->exec();
    // Without a parent nothing else would delete it.
    if (!dialog->parent())
        dialog->deleteLater();
}

void Wizard::setShowTipDialog(bool doNotShow) {
    if (kfx::Settings* settings = kfx::Settings::instance())
        settings->setShowTip(!doNotShow);
}

void Wizard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way as the title bar's close button, through closeEvent to cancel.
        close();
        return;
    }
    // QDialog's own handler is passed over on purpose of the call: Enter does not press a default
    // button, and the key is left to plain widget handling.
    QWidget::keyPressEvent(event);
}

void Wizard::closeEvent(QCloseEvent* event) {
    cancel();
    // cancel has already hidden the window. Ignoring the event stops Qt from closing it as well,
    // so the wizard object stays usable and can be shown again.
    event->ignore();
}

} // namespace ovk
