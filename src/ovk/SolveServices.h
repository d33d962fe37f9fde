#pragma once

#include "kfx/app/Messenger.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/ViewThread.h"

namespace ovk {

/// The application's services as the copy a window's solve works on reaches them from its
/// worker: lines and table rows go to the window in their order, boxes and questions are answered
/// on the window's thread while the worker waits, and what only reads the program's fixed state
/// is answered at once. The window's explorers and camera are never reached from the worker (the
/// copy is not the project shown). The window gives the copy these services before the solve and
/// the application's own when it shows the solved copy.
class SolveServices : public kfx::ApplicationServices {
public:
    /// The application relayed to, and the relay to the window's thread; both outlive the services.
    SolveServices(kfx::ApplicationServices& application, kfx::ViewThreadRelay& viewThread);
    ~SolveServices() override;

    void log(const QString& text) override;
    int messageBox(const QString& text, int kind, int buttons, int defaultButton,
                   int resultWithoutBox) override;
    int twoButtonBox(const QString& text, const QString& first, const QString& second) override;
    int messageBoxWithButtons(const QString& text, int kind, const QString& first, const QString& second,
                              const QString& third, int defaultButton, int escapeButton) override;
    void informationWithDetails(const QString& text, const QString& plainDetails) override;
    kfx::Messenger& dialogs() override;
    QSize availableScreenSize() const override;
    QString currentStyleName() const override;
    QString productName() const override;
    void reportException(const std::exception& exception) override;
    void handleCrash(const char* function, int line) override;
    void showWarning(const QString& text) override;
    QString userDataPath() const override;
    kfx::Settings* settings() const override;
    void startOutputTable(const QStringList& titles) override;
    void addOutputTableRow(const QStringList& cells) override;
    const kfx::PropertyOverrides* propertyOverridesFor(const QString& fileName) const override;
    bool isShown(const kfx::ProjectContext& project) const override;
    void updateExplorers() override;
    kfx::ViewerCamera* cameraShowing(const kfx::ProjectContext& project) const override;
    bool isExecuteMode() const override;
    bool isTestRun() const override;
    bool hasExpectedAnswer() const override;
    bool isTestOrBatchRun() const override;

private:
    /// The window's messenger, reached on the window's thread.
    class Relay : public kfx::Messenger {
    public:
        Relay(kfx::ApplicationServices& application, kfx::ViewThreadRelay& viewThread)
            : application_(application), viewThread_(viewThread) {}
        int messageBox(const QString& title, const QString& text, int kind, int buttons,
                       int defaultButton) override;
        int twoButtonBox(const QString& title, const QString& text, const QString& first,
                         const QString& second) override;
        int messageBoxWithButtons(const QString& title, const QString& text, int kind,
                                  const QStringList& buttons, int defaultButton, int escapeButton) override;
        void log(const QString& line) override;
        bool hasOutputPane() const override;
        void startTable(int columns) override;
        void addTableRow(const QStringList& cells) override;
        void setTableCells(const QStringList& cells, int firstColumn) override;
        void clearOutput() override;
        bool editReportOptions(kfx::ReportOptionsData& options) override;
        void setWaitCursor() override;
        void restoreOverrideCursor() override;
        void repaintWindow() override;
        void informationWithDetails(const QString& title, const QString& text,
                                    const QString& plainDetails) override;
        std::optional<kfx::Color> chooseColor(const kfx::Color& initial) override;
        kfx::GridValues* editGrid(kfx::GridValues& grid, kfx::GridKind kind, bool isNew) override;
        bool editTestInformation(kfx::TestInformation& record) override;
        QSize availableScreenSize() const override;
        QString currentStyleName() const override;
        // The property editor and the layers' dialogs are the window's own: a worker neither
        // refreshes the one nor opens the others (it takes the command line's answers).

    private:
        kfx::Messenger& window() const { return application_.dialogs(); }
        kfx::ApplicationServices& application_;
        kfx::ViewThreadRelay& viewThread_;
    };

    kfx::ApplicationServices& application_;
    kfx::ViewThreadRelay& viewThread_;
    Relay relay_;
};

} // namespace ovk
