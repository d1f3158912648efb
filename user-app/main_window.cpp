#include "user-app/main_window.h"

#include "platform/app/ask_service.h"
#include "platform/app/autostart.h"
#include "platform/app/end_session.h"
#include "platform/app/silent_abort.h"
#include "user-app/calendar/scheduler_calendar_view.h"
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/reminders/reminders.h"
#include "dialogs/event_editor_form.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/help/help_commands.h"
#include "platform/files/whole_file.h"
#include "dialogs/form2_about.h"
#include "user-app/commands/main_window_commands.h"
#include "user-app/main_window_commands_host.h"
#include "user-app/main_window_exchange_host.h"
#include "user-app/printing/print_commands.h"
#include "user-app/settings/settings_file.h"
#include "platform/text/code_page.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <cstdio>
#include <utility>

namespace kelmo {

TForm1::TForm1(const ProgramSettings& settings, QWidget* parent)
    : RibbonForm("Form1", settings.propertyStoreFile, parent), settings_(settings) {
    setCaption(settings_.caption);
    for (TSchedulerStorage* store : {&Storage, &GroupStorage, &StorageTransit})
        DeclareProgramCustomFields(*store);
    SetEventEditorFormClass([this](QWidget* parent) {
        return std::make_unique<TMySchedulerEventEditorForm>(windowContext(), parent);
    });
    buildRibbon();
    buildCommandButtons();
    buildClientArea();
    buildStatusBar();
    buildTray();
    buildPresence();
    AutoBackupTimer = new Timer(kDefaultBackupIntervalMs, false, this);
    connect(AutoBackupTimer, &Timer::timeout, this, &TForm1::AutoBackupTimerTimer);
    buildTransfer();
    buildExchange();
    buildPrinting();
    connectViewCommands();
    connectEditGuards();
    // "Open Item" and a double click in the reminder window.
    Storage.Reminders().OnOpenEvent = [this](TSchedulerReminders*, TSchedulerControlEvent* event) {
        Scheduler->EditEvent(*event);
    };

    // Centred on the screen unless the property store brings a stored place.
    resize(1024, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    propertiesStore().add(this, {"geometry"});
    propertiesStore().add(AdapterLabel, {"text"});
    for (const char* button :
         {"BarButton12", "BarButton28", "BarButton36", "BarButton71", "BarButton72", "BarButton102",
          "BarLargeButton19", "BarLargeButton20"})
        propertiesStore().add(ribbon().button(button), {"checked"});
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler})
        propertiesStore().add(scheduler, {"viewOptions"});
}

// No download may end into a window that is going, and no editor may be made
// for it.
TForm1::~TForm1() {
    Transfer->close();
    SetEventEditorFormClass({});
}

void TForm1::buildRibbon() {
    HomeTab = ribbon().addTab("Home");
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    RibbonGroup* exit = HomeTab->addGroup("Exit");
    connect(exit->addLargeButton("BarLargeButton15", "E&xit", icon(QStyle::SP_DialogCloseButton)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton15Click);

    RibbonGroup* network = HomeTab->addGroup("Network Adapter");
    AdapterLabel = network->addLabel("AdapterLabel", "1");
    BarEditItem4 = network->addEditItem("BarEditItem4", "IP", RibbonEditItem::Kind::Text);
    BarEditItem4->setReadOnly(true);

    ViewTab = ribbon().addTab("View");
    RibbonGroup* current = ViewTab->addGroup("Current View");
    for (const auto& [name, caption] : {std::pair{"BarLargeButton19", "Current Work week"},
                                        {"BarLargeButton20", "Current Month"}})
        ribbon().setGroupIndex(
            current->addLargeButton(name, caption, icon(QStyle::SP_FileDialogDetailedView)), 1);
    RibbonGroup* navigator = ViewTab->addGroup("Navigator");
    RibbonButton* dateNavigator = navigator->addSmallButton("BarButton36", "Date Navigator");
    dateNavigator->setToggle(true);
    dateNavigator->setChecked(true);
    for (const auto& [name, caption] :
         {std::pair{"BarButton12", "at Right"}, {"BarButton28", "at Left"}})
        ribbon().setGroupIndex(navigator->addSmallButton(name, caption), 2);
    ribbon().button("BarButton12")->setChecked(true);
    RibbonGroup* events = ViewTab->addGroup("Events");
    RibbonButton* eventTime = events->addSmallButton("BarButton102", "Always Show Event Time");
    eventTime->setToggle(true);
    eventTime->setChecked(true);

    OptionsTab = ribbon().addTab("Options");
    RibbonGroup* startup = OptionsTab->addGroup("Startup");
    RibbonButton* enable = startup->addSmallButton("BarButton71", "Enable on Windows startup");
    enable->setToggle(true);
    connect(enable, &QAbstractButton::clicked, this, &TForm1::BarButton71Click);
    startup->addSmallButton("BarButton72", "Minimize on startup")->setToggle(true);

    HelpTab = ribbon().addTab("Help");
    RibbonGroup* help = HelpTab->addGroup("Help");
    RibbonButton* helpButton =
        help->addLargeButton("BarLargeButton9", "Help", icon(QStyle::SP_DialogHelpButton));
    helpButton->setShortcut(Qt::Key_F1);
    connect(helpButton, &QAbstractButton::clicked, this, &TForm1::HelpClick);
    connect(
        help->addLargeButton("BarLargeButton10", "About", icon(QStyle::SP_MessageBoxInformation)),
        &QAbstractButton::clicked, this, &TForm1::AboutClick);
    RibbonGroup* links = HelpTab->addGroup("Links");
    connect(links->addLargeButton("BarLargeButton16", settings_.links.webSiteCaption,
                                  icon(QStyle::SP_DriveNetIcon)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton16Click);
    connect(links->addLargeButton("BarLargeButton17", "Check for free updates",
                                  icon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton17Click);
    connect(links->addSmallButton("BarButton107", "Support &Center"), &QAbstractButton::clicked,
            this, &TForm1::BarButton107Click);
    connect(links->addSmallButton("BarButton108", "Client C&enter"), &QAbstractButton::clicked,
            this, &TForm1::BarButton108Click);
}

void TForm1::buildClientArea() {
    auto* splitter = new QSplitter(this);
    Panel2 = new QWidget(splitter);
    Panel2->setObjectName("Panel2");
    buildNavigatorPanel();
    PageControl1 = new PageControl(splitter);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = PageControl1->addPage("TabSheet1", "My Resource");
    TabSheet3 = PageControl1->addPage("TabSheet3", "Group Resources");
    buildSchedulers();
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 800});
    setCentralWidget(splitter);
}

void TForm1::buildTray() {
    TrayPopup = new QMenu(this);
    connect(TrayPopup->addAction("Open KelmoScheduler LAN"), &QAction::triggered, this,
            &TForm1::OpenTraceAlarm11Click);
    connect(TrayPopup->addAction("Unload KelmoScheduler LAN"), &QAction::triggered, this,
            &TForm1::Close1Click);

    TrayIcon = new TextTrayIcon(this);
    TrayIcon->setHint(settings_.trayHint);
    TrayIcon->setMenu(TrayPopup);
    TrayIcon->setMinimizeToTray(true);
    connect(TrayIcon, &TextTrayIcon::minimizeToTray, this, &TForm1::Minimize);
    connect(TrayIcon, &TextTrayIcon::doubleClicked, this, &TForm1::TrayIconDblClick);
    TrayIcon->show();

    TrayTimer = new Timer(60000, true, this);
    connect(TrayTimer, &Timer::timeout, this, &TForm1::TrayTimerTimer);
}

void TForm1::FormClose(CloseAction&) {
    SettleChangesBeforeQuitting();
    LeaveNetwork();
}

void TForm1::SettleChangesBeforeQuitting() {
    if (Modified) {
        const QString question =
            CurrentFile.empty() ? "Save changes before quitting?"
                                : "Save changes to " + toQString(CurrentFile) + " before quitting?";
        const AskButton answer =
            ask().message({"KelmoScheduler",
                           question,
                           AskIcon::Question,
                           {AskButton::Yes, AskButton::No, AskButton::Cancel}});
        if (answer == AskButton::Cancel)
            throw SilentAbort();
        if (answer == AskButton::Yes)
            SaveBeforeQuitting();
    }
}

// The session ends: no save question and no "n!o"; the component states are
// stored as at every end, then the process ends at once.
void TForm1::WMQueryEndSession() {
    try {
        propertiesStore().store();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    endProcess(0);
}

void TForm1::EndProgram(int exitCode) {
    endProcess(exitCode);
}

void TForm1::Minimize() {
    propertiesStore().store();
    if (exchange_->EventEditing()) {
        RefreshSchedulerAfterDroppedEdit();
        exchange_->editDropped();
    }
}

QString TForm1::TrayText(const QDate& day) {
    return QString::number(day.day());
}

void TForm1::TrayTimerTimer() {
    TrayIcon->setText(TrayText(QDate::currentDate()));
}

void TForm1::TrayIconDblClick() {
    show();
    raise();
    activateWindow();
}

void TForm1::OpenTraceAlarm11Click() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    TrayIconDblClick();
}

void TForm1::Close1Click() {
    close();
}

void TForm1::AboutClick() {
    TForm2 about(windowContext(), this);
    ask().runModal(about);
}

void TForm1::HelpClick() {
    openHelp(settings_.helpFile);
}

void TForm1::BarLargeButton15Click() {
    close();
}

void TForm1::BarLargeButton16Click() {
    openLink(settings_.links.webSite);
}

void TForm1::BarLargeButton17Click() {
    openLink(settings_.links.updates);
}

void TForm1::BarButton107Click() {
    openLink(settings_.links.support);
}

void TForm1::BarButton108Click() {
    openLink(settings_.links.sales);
}

// The entry starts this very program file from its folder; failures are not
// reported, as the button's state alone is what the user sees.
void TForm1::BarButton71Click() {
    const QString folder = autostartFolder();
    if (!ribbon().button("BarButton71")->isChecked()) {
        removeAutostartEntry(folder, settings_.title);
        return;
    }
    try {
        writeAutostartEntry(folder, settings_.title, QCoreApplication::applicationFilePath(),
                            QCoreApplication::applicationDirPath());
    } catch (const FileError&) {
    }
}

} // namespace kelmo
