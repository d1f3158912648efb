#pragma once
// TForm1, the main window that both programs share: the ribbon, the page
// control with the calendars' pages beside the navigator panel, the status
// bar, the tray icon and its menu, the property store, and the life of the
// window from its constructor to its close. Later parts of the program add
// their components to the places this class offers (ribbon tabs, pages,
// navigator panel, status panels) and fill the hooks below; the manager
// derives its own main window from it.
#include "main_window_context.h"
#include "program_settings.h"
#include "widgets/page_control.h"
#include "widgets/ribbon_form.h"
#include "widgets/text_tray_icon.h"
#include "widgets/timer.h"

#include <QDate>
#include <QMenu>
#include <string>

namespace kelmo {

class TForm1 : public RibbonForm, public MainWindowContext {
    Q_OBJECT
public:
    explicit TForm1(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    const ProgramSettings& settings() const { return settings_; }

    // MainWindowContext
    QString applicationTitle() const override { return settings_.title; }
    QString settingsFileName() const override { return settings_.settingsFile; }
    QWidget* mainWindow() override { return this; }

    // State shared by the handlers of the main window; 8-bit text in the code page.
    std::string MyName;
    std::string CurrentFile;
    std::string MailFrom;
    bool Modified = false;
    bool EventEditing = false;

    // Places for the components of later parts.
    RibbonTab* HomeTab;
    RibbonTab* OptionsTab;
    RibbonTab* HelpTab;
    PageControl* PageControl1;
    QWidget* TabSheet1; // "My Resource"
    QWidget* TabSheet2; // "Group Resources"
    QWidget* Panel2;    // navigator panel: date navigator and peer list
    TextTrayIcon* TrayIcon;
    QMenu* TrayPopup;
    Timer* TrayTimer;

    // Handlers.
    void FormCreate() override;
    void FormClose(CloseAction& action) override;
    void WMQueryEndSession();
    void Minimize();
    void TrayTimerTimer();
    void TrayIconDblClick();
    void OpenTraceAlarm11Click();
    void Close1Click();
    void AboutClick();
    void HelpClick();
    void BarLargeButton15Click(); // "E&xit"
    void BarLargeButton16Click(); // web site
    void BarLargeButton17Click(); // "Check for free updates"
    void BarButton107Click();     // "Support &Center"
    void BarButton108Click();     // "Client C&enter"
    void BarButton71Click();      // "Enable on Windows startup"

    // The tray text for a day: the day of the month without leading zero.
    static QString TrayText(const QDate& day);

protected:
    // Saves the personal calendar as the "Save" command does; cancelling its
    // save dialog ends in a silent abort. Filled by the document commands.
    virtual void SaveBeforeQuitting() {}
    // Stops the presence broadcast, broadcasts "n!o" (a failed send is
    // ignored) and closes the client and server sockets. Filled by the
    // presence and transfer parts.
    virtual void LeaveNetwork() {}
    // Drops an edit in progress from the personal scheduler's view when the
    // window goes to the tray. Filled with the scheduler.
    virtual void RefreshSchedulerAfterDroppedEdit() {}

private:
    void buildRibbon();
    void buildClientArea();
    void buildTray();

    ProgramSettings settings_;
};

} // namespace kelmo
