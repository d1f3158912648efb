#pragma once
// What tells the two programs apart where they share the program entry and
// the main window's life: their names, files and the rules of their ribbons.
#include <QString>

namespace kelmo {

// The four links of the Help tab: pages of the guide, which is all the
// program has to point at (help/help_commands.h).
struct HelpLinks {
    QString webSiteCaption = "Kelmo on the Web";
    QString webSite = "about.html"; // what the programs are
    QString updates = "updates.html";
    QString support = "problems.html"; // how to report a problem
    QString sales = "index.html";      // "Client Center": the contents
};

// Where the two programs' shared command families differ on the ribbon.
struct RibbonRules {
    // "Show reminders window" on Options; the manager shows reminders by
    // toggles of its own instead.
    bool reminderWindowToggle = true;
    // The component name of "Synchronize with Outlook".
    QString synchronizeName = "BarLargeButton13";
};

struct ProgramSettings {
    QString title;             // application title: "KelmoUser"
    QString caption;           // main window caption: "KelmoUser v.6.3"
    QString trayHint;          // "KelmoScheduler LAN (KelmoUser)"
    QString helpFile;          // "HelpKelmoLANu.chm", in the program folder
    QString helpPage;          // the guide's page about the main window
    QString settingsFile;      // "kelmoUserV.ini", in the program folder
    QString propertyStoreFile; // "Usr2barV.ini", in the program folder
    // "kelmoUserV.loading", in the program folder: names the calendar file
    // that the start is loading, and is removed when it is loaded.
    QString startLoadMarker;
    HelpLinks links;
    RibbonRules ribbon;
};

} // namespace kelmo
