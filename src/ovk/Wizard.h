#pragma once

#include <QDialog>
#include <QPair>
#include <QStringList>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;

namespace ovk {

class WizardTabs;

/// The base of the multi-page model wizards: a column of page icons, a stack of pages and the
/// Help, Cancel, Back, Next, OK and Finish buttons. Next and Back step through the tabs of the
/// current page before they move to another page; a page that does not validate is not left.
/// After the first Finish of a window's session the wizard offers its quick tips, which the user
/// may switch off. A wizard is modal: nothing behind it is edited while it is open.
class Wizard : public QDialog {
    Q_OBJECT
public:
    static constexpr int iconWidth = 80;
    static constexpr int iconHeight = 50;
    /// The stack's page slots.
    static constexpr int pageSlots = 6;

    explicit Wizard(QWidget* parent = nullptr);
    ~Wizard() override;

    virtual int iconIndex(int page) { return page; }
    virtual void initialize();
    virtual void connectSignals();
    virtual void showFirstPage();
    virtual void setUpIcons();
    /// Adds one list item per page with its icon and title.
    virtual void createPageItems() = 0;

    /// Puts a page into its slot of the stack; the wizard's pages in display order.
    void insertPage(WizardTabs* page);
    const std::vector<WizardTabs*>& pages() const { return pages_; }
    int currentPage() const { return currentPage_; }
    void highlightPage(int current, int previous);
    void showSinglePage(int index);
    /// The quick tips' rich text.
    static QString tipText();

    QListWidget* listGlobalOptions = nullptr;
    QStackedWidget* stackedWidgetGlobalOptions = nullptr;
    QPushButton* buttonHelp = nullptr;
    QPushButton* buttonCancel = nullptr;
    QPushButton* buttonBack = nullptr;
    QPushButton* buttonNext = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonFinish = nullptr;
    QList<QPair<QString, QString>> iconPairs;

signals:
    void cancelled();

public slots:
    virtual void ok();
    virtual void finish();
    virtual void cancel();
    virtual void help();
    virtual void next();
    virtual void back();
    void currentPageChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void showTipDialog();
    void setShowTipDialog(bool doNotShow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// The page at the stack's current index.
    WizardTabs* stackPage() const;

private:
    void buildForm();
    void setSpacers(int leftWidth, int leftHeight, int otherWidth, int otherHeight);

    std::vector<WizardTabs*> pages_;
    int currentPage_ = -1;
    bool cancelling_ = false;
    /// A page is shown alone (showSinglePage), under another title than the wizard's.
    bool singlePage_ = false;
    QString wizardTitle_;
    QSpacerItem* leftSpacer_ = nullptr;
    QSpacerItem* upperSpacer_ = nullptr;
    QSpacerItem* lowerSpacer_ = nullptr;
    std::vector<QVBoxLayout*> slotLayouts_;
};

} // namespace ovk
