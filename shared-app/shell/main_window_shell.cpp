/*
 * Builds the window both programs share and handles its close, tray, help and start-up commands.
 * The constructor runs the build steps in a fixed order, because later ones use widgets that
 * earlier ones created, and then registers components with the property store. Clicks reach the
 * handlers through signal connections made in the build steps, and many handlers only pass on
 * values from settings_. A normal close settles unsaved edits, then mail, then the network, while
 * the end of the session skips all three and ends the process. The status bar doubles as state:
 * the server state is read back from its panel text.
 */
#include "shared-app/shell/main_window_shell.h"

#include "calendar-store/core/custom_fields.h"
#include "calendar-store/reminders/reminders.h"
#include "dialogs/event_editor_form.h"
#include "dialogs/form2_about.h"
#include "platform/app/ask_service.h"
#include "platform/app/autostart.h"
#include "platform/app/end_session.h"
#include "platform/app/guarded_slot.h"
#include "platform/files/whole_file.h"
#include "platform/text/code_page.h"
#include "shared-app/backup/backup_commands.h"
#include "shared-app/backup/backup_host.h"
#include "shared-app/calendar/creator_stamp.h"
#include "shared-app/document/save_question.h"
#include "shared-app/export/export_commands.h"
#include "shared-app/help/help_commands.h"
#include "shared-app/help/help_key.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/outlook/outlook_commands.h"
#include "shared-app/outlook/outlook_host.h"
#include "shared-app/printing/print_commands.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/settings/settings_file.h"
#include "shared-app/views/view_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <cstdio>
#include <utility>

namespace kelmo {
namespace {

QPixmap indicator(bool lit) {
    QPixmap pixmap(12, 12);
    // A new QPixmap has undefined contents, so it is cleared before the circle is painted; the
    // corners stay transparent on whatever the panel's colour is.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(lit ? QColor(0, 200, 0) : QColor(160, 160, 160));
    // The circle runs from 1.5 to 10.5 and its one-pixel outline from 1 to 11, so the smoothed
    // edge is not cut off at the 12-pixel border.
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return pixmap;
}

} // namespace

// The base class takes the store file from the parameter, not from settings_, because bases are
// constructed before members and settings_ does not exist yet at that point.
MainWindowShell::MainWindowShell(const ProgramSettings& settings, QWidget* parent)
    : RibbonForm("Form1", settings.propertyStoreFile, parent), settings_(settings) {
    setCaption(settings_.caption);
    DeclareProgramCustomFields(Storage);
    // The factory holds a pointer to this window, which is why the destructor puts an empty one in
    // its place.
    SetEventEditorFormClass([this](QWidget* parent) {
        return std::make_unique<TMySchedulerEventEditorForm>(windowContext(), parent);
    });
    // Keep the order: buildEditSession dereferences the Scheduler that buildClientArea creates,
    // and the store registrations below need the views_ and AdapterLabel made by buildRibbon.
    buildRibbon();
    buildCommandButtons();
    buildClientArea();
    buildStatusBar();
    buildTray();
    buildPresence();
    buildEditSession();
    buildReminders();
    buildMail();
    buildExportCommands();
    buildBackup();
    connectViewCommands();
    // "Open Item" and a double click in the reminder window.
    Storage.Reminders().OnOpenEvent = [this](TSchedulerReminders*, TSchedulerControlEvent* event) {
        Scheduler->EditEvent(*event);
    };

    propertiesStore().add(AdapterLabel, {"text"});
    const ViewButtons& viewButtons = views_->buttons();
    for (RibbonButton* button : viewButtons.kept())
        propertiesStore().add(button, {"checked"});
    for (RibbonEditItem* trackBar : {viewButtons.verticalInterval, viewButtons.horizontalInterval})
        propertiesStore().add(trackBar, {"value"});
    // After the track bars: the schedulers' own scales win over what the
    // track bars' change handlers set while they were restored.
    propertiesStore().add(Scheduler, {"viewOptions"});
}

// No editor may be made for a window that is going.
MainWindowShell::~MainWindowShell() {
    SetEventEditorFormClass({});
}

// views_ is created here, between Home and Options, because it adds its own tabs at that place and
// then fills part of the Options tab, which must exist by then.
void MainWindowShell::buildRibbon() {
    HomeTab = ribbon().addTab("Home");
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    RibbonGroup* exit = HomeTab->addGroup("Exit");
    connect(exit->addLargeButton("BarLargeButton15", "E&xit", icon(QStyle::SP_DialogCloseButton)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton15Click));

    RibbonGroup* network = HomeTab->addGroup("Network Adapter");
    // "1" is only the starting text, the first adapter in 1-based counting; the constructor
    // registers the text with the property store, so a stored choice can replace it.
    AdapterLabel = network->addLabel("AdapterLabel", "Adapter", "1");
    BarEditItem4 = network->addEditItem("BarEditItem4", "IP", RibbonEditItem::Kind::Text);
    BarEditItem4->setReadOnly(true);

    views_ = new ViewCommands(this);
    views_->buildTabs(ribbon(), *style());
    OptionsTab = ribbon().addTab("Options");
    views_->buildOptions(ribbon(), *OptionsTab);
    RibbonGroup* startup = OptionsTab->addGroup("Startup");
    autostartButton_ = startup->addSmallButton("BarButton71", "Enable on Windows startup");
    connect(autostartButton_, &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarButton71Click));
    minimizeOnStartupButton_ = startup->addSmallButton("BarButton72", "Minimize on startup");
    // Qt calls slots in the order they were connected. For the autostart button, BarButton71Click
    // was connected first, so the start-up entry is already written or removed when
    // startOptionChanged runs.
    for (RibbonButton* option : {autostartButton_, minimizeOnStartupButton_}) {
        option->setToggle(true);
        connect(option, &QAbstractButton::clicked, this,
                guardedSlot(this, &MainWindowShell::startOptionChanged));
        propertiesStore().add(option, {"checked"});
    }

    RibbonGroup* backup = ribbon().addTab("Backup")->addGroup("Backup Options");
    connect(backup->addLargeButton("BarLargeButton29", "Backup", icon(QStyle::SP_DialogSaveButton)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarButton103Click));
    connect(backup->addLargeButton("BarLargeButton30", "Restore", icon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarButton104Click));

    HelpTab = ribbon().addTab("Help");
    RibbonGroup* help = HelpTab->addGroup("Help");
    RibbonButton* helpButton =
        help->addLargeButton("BarLargeButton9", "Help", icon(QStyle::SP_DialogHelpButton));
    // Set after the caption, since setting a button's text in Qt replaces its shortcut with the
    // text's mnemonic. F1 then runs HelpClick just as a click does.
    helpButton->setShortcut(Qt::Key_F1);
    connect(helpButton, &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::HelpClick));
    new HelpKey(settings_.helpFile, settings_.helpPage, this);
    connect(
        help->addLargeButton("BarLargeButton10", "About", icon(QStyle::SP_MessageBoxInformation)),
        &QAbstractButton::clicked, this, guardedSlot(this, &MainWindowShell::AboutClick));
    RibbonGroup* links = HelpTab->addGroup("Links");
    connect(links->addLargeButton("BarLargeButton16", settings_.links.webSiteCaption,
                                  icon(QStyle::SP_DriveNetIcon)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton16Click));
    connect(links->addLargeButton("BarLargeButton17", "Check for free updates",
                                  icon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton17Click));
    connect(links->addSmallButton("BarButton107", "Support &Center"), &QAbstractButton::clicked,
            this, guardedSlot(this, &MainWindowShell::BarButton107Click));
    // Both captions contain "Center", so the mnemonics sit on different letters, C above and E
    // here, and the Alt keys do not collide.
    connect(links->addSmallButton("BarButton108", "Client C&enter"), &QAbstractButton::clicked,
            this, guardedSlot(this, &MainWindowShell::BarButton108Click));
}

// The main calendar's page; the user program adds the group calendar's.
void MainWindowShell::buildClientArea() {
    // A splitter takes its children in the order they are created: Panel2 gets index 0 and
    // PageControl1 index 1. The stretch factor below goes by that index, so creating them the
    // other way round would make the navigator panel grow instead of the calendar.
    auto* splitter = new QSplitter(this);
    Panel2 = new QWidget(splitter);
    Panel2->setObjectName("Panel2");
    buildNavigatorPanel();
    PageControl1 = new PageControl(splitter);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = PageControl1->addPage("TabSheet1", "My Resource");
    // Read-only until something allows changes.
    Scheduler = new TScheduler(TabSheet1);
    Scheduler->setObjectName("Scheduler");
    Scheduler->SetStorage(&Storage);
    Scheduler->SetReadOnly(true);
    Scheduler->SetResourcesPerPage(1);
    // Relies on addPage returning a page that already has a layout.
    TabSheet1->layout()->addWidget(Scheduler);
    splitter->setStretchFactor(1, 1);
    // Starting widths, shared out in this proportion when the window is not 1020 wide. Later
    // widening goes to the pages: 200 more pixels give about 220 and 1000.
    splitter->setSizes({220, 800});
    setCentralWidget(splitter);
}

void MainWindowShell::buildStatusBar() {
    StatusBar& bar = statusPanels();
    // The order of these calls fixes the panel indexes 0 to 5 that the constants from
    // kServerStatePanel to kNotePanel name. A panel inserted in between needs those constants
    // moved too.
    bar.addPanel();   // the server state
    bar.addPanel(18); // read/write indicator
    bar.addPanel(80); // "Read/Write"
    bar.addPanel(18); // read-only indicator
    bar.addPanel(80); // "Read Only"
    bar.addPanel();   // notes
    bar.setPanelText(kReadWriteText, "Read/Write");
    bar.setPanelText(kReadOnlyText, "Read Only");
    for (int panel : {kReadWriteIndicator, kReadOnlyIndicator})
        bar.panel(panel)->setAlignment(Qt::AlignCenter);
    // Matches the read-only state that buildClientArea gave the Scheduler.
    showAccessIndicators(false);
}

void MainWindowShell::buildTray() {
    TrayPopup = new QMenu(this);
    connect(TrayPopup->addAction("Open KelmoScheduler LAN"), &QAction::triggered, this,
            guardedSlot(this, &MainWindowShell::OpenTraceAlarm11Click));
    connect(TrayPopup->addAction("Unload KelmoScheduler LAN"), &QAction::triggered, this,
            guardedSlot(this, &MainWindowShell::Close1Click));

    TrayIcon = new TextTrayIcon(this);
    TrayIcon->setHint(settings_.trayHint);
    TrayIcon->setMenu(TrayPopup);
    TrayIcon->setMinimizeToTray(true);
    connect(TrayIcon, &TextTrayIcon::minimizeToTray, this, &MainWindowShell::Minimize);
    connect(TrayIcon, &TextTrayIcon::doubleClicked, this, &MainWindowShell::TrayIconDblClick);
    TrayIcon->show();

    // One tick a minute puts the new day's number in the tray at most a minute after midnight,
    // with no need to work out when midnight comes.
    TrayTimer = new Timer(60000, true, this);
    connect(TrayTimer, &Timer::timeout, this, &MainWindowShell::TrayTimerTimer);
}

void MainWindowShell::FormClose(CloseAction&) {
    // The question comes first because cancelling it ends in an abort that skips the two steps
    // after it, so the mail and the presence on the network go on as before.
    SettleChangesBeforeQuitting();
    mail_->abandon();
    LeaveNetwork();
}

void MainWindowShell::SettleChangesBeforeQuitting() {
    if (!edits_->modified())
        return;
    const QString question =
        CurrentFile.empty() ? "Save changes before quitting?"
                            : "Save changes to " + toQString(CurrentFile) + " before quitting?";
    // Declining to save just returns and lets the close continue; only a cancel stops it.
    if (askToSaveChanges(question))
        SaveBeforeQuitting();
}

// The session ends: no save question and no "n!o"; the component states are
// stored as at every end, then the process ends at once.
void MainWindowShell::WMQueryEndSession() {
    try {
        propertiesStore().store();
    } catch (const std::exception& error) {
        // A failed store is printed and otherwise ignored, since endProcess has to be reached
        // whatever happens.
        std::fprintf(stderr, "%s\n", error.what());
    }
    endProcess(0);
}

void MainWindowShell::EndProgram(int exitCode) {
    // The header declares this method noreturn, so endProcess, and the body of any override, must
    // not come back.
    endProcess(exitCode);
}

void MainWindowShell::Minimize() {
    // If storing throws, the running edit is not dropped. The window is not hidden here; this only
    // answers the tray icon's signal.
    propertiesStore().store();
    edits_->dropEdit();
}

QString MainWindowShell::TrayText(const QDate& day) {
    return QString::number(day.day());
}

void MainWindowShell::TrayTimerTimer() {
    TrayIcon->setText(TrayText(QDate::currentDate()));
}

void MainWindowShell::TrayIconDblClick() {
    show();
    raise();
    activateWindow();
}

void MainWindowShell::OpenTraceAlarm11Click() {
    // Clears the minimized bit alone, so a window that was maximized before comes back maximized:
    // state 3 (minimized 1 plus maximized 2) becomes 2. show() by itself would leave it minimized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    TrayIconDblClick();
}

void MainWindowShell::Close1Click() {
    // Takes the same route as the Exit button. close() is a request that can be refused, so the
    // program may still be running afterwards.
    close();
}

void MainWindowShell::AboutClick() {
    // Lives on the stack although it has a parent: it is destroyed when this method returns and
    // removes itself from the window's children, so it is not deleted twice.
    TForm2 about(windowContext(), this);
    ask().runModal(about);
}

void MainWindowShell::HelpClick() {
    openHelp(settings_.helpFile, settings_.helpPage);
}

void MainWindowShell::BarLargeButton15Click() {
    close();
}

void MainWindowShell::BarLargeButton16Click() {
    // The link commands reuse the help call, with the address from settings_ in place of the help
    // page.
    openHelp(settings_.helpFile, settings_.links.webSite);
}

void MainWindowShell::BarLargeButton17Click() {
    openHelp(settings_.helpFile, settings_.links.updates);
}

void MainWindowShell::BarButton107Click() {
    openHelp(settings_.helpFile, settings_.links.support);
}

void MainWindowShell::BarButton108Click() {
    openHelp(settings_.helpFile, settings_.links.sales);
}

// The entry starts this very program file in the program folder, the working
// directory where its settings and calendars are (the program file may live
// elsewhere); failures are not reported, as the button's state alone is what
// the user sees.
void MainWindowShell::BarButton71Click() {
    const QString folder = autostartFolder();
    // Qt changes a toggle button's state before it emits clicked, so isChecked() already tells the
    // new choice.
    if (!autostartButton_->isChecked()) {
        // The entry is found by the title, here and when writing. If the title in the settings
        // changes, an entry written under the former one is no longer found.
        removeAutostartEntry(folder, settings_.title);
        return;
    }
    try {
        writeAutostartEntry(folder, settings_.title, QCoreApplication::applicationFilePath(),
                            QDir::currentPath());
    } catch (const FileError&) {
    }
}

QString MainWindowShell::serverStateText() const {
    // The panel text is the source of this answer, so whatever writes to that panel also changes
    // what the other windows read.
    return statusPanels().panelText(kServerStatePanel);
}

void MainWindowShell::showNote(const QString& text) {
    statusPanels().setPanelText(kNotePanel, text);
}

// Exactly one of the two pairs is lit. With false, the read-only lamp is green beside black text
// and the read/write lamp is grey beside grey text.
void MainWindowShell::showAccessIndicators(bool readWriteLit) {
    StatusBar& bar = statusPanels();
    bar.panel(kReadWriteIndicator)->setPixmap(indicator(readWriteLit));
    bar.panel(kReadOnlyIndicator)->setPixmap(indicator(!readWriteLit));
    const QString black = "color: black;";
    // 8421504 is hexadecimal 808080; with all three channels at 128, the order of red and blue
    // makes no difference.
    const QString gray = "color: #808080;"; // the colour value 8421504
    bar.panel(kReadWriteText)->setStyleSheet(readWriteLit ? black : gray);
    bar.panel(kReadOnlyText)->setStyleSheet(readWriteLit ? gray : black);
}

void MainWindowShell::buildEditSession() {
    // The callback reads MyName and the clock when it stamps an event, not now, so a name found
    // later during start-up is still used. edits_ is declared after Storage and is therefore
    // destroyed before it.
    edits_ = std::make_unique<EditSession>(*Scheduler, Storage, [this](TSchedulerEvent& event) {
        stampCreator(event, MyName, SchedulerClock.Now());
    });
}

} // namespace kelmo
