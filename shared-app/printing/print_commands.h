#pragma once
// The print commands of the group "Print Options": the component printer with
// its report links, the choice of the link by the page shown, the guarded
// preview and page setup, and the print settings kept in ".\kelmoSprintV.ini"
// (the window restores them when it is loaded; stored after every report).
#include "platform/printing/component_printer.h"
#include "platform/widgets/property_store.h"
#include "shared-app/printing/report_links.h"

#include <functional>
#include <memory>

class QWidget;

namespace kelmo {

class PrintHost {
public:
    virtual ~PrintHost() = default;
    // The page "My Resource" is the page shown.
    virtual bool personalPageShown() const = 0;
};

class PrintCommands {
public:
    static constexpr const char* kPrintPropertiesFile = "kelmoSprintV.ini";
    static constexpr const char* kNoPrinterMessage =
        "No printers are installed. To install a printer, point to Settings on the Windows "
        "Start menu, click Printers, and then double-click Add Printer. Follow the instructions "
        "in the wizard.";

    // window: the parent of the printer's dialogs.
    PrintCommands(PrintHost& host, QWidget* window, ReportLinks links);

    std::unique_ptr<ComponentPrinter> ComponentPrinter1; // owns the links
    SchedulerReportLink* ComponentPrinter1Link1;
    SchedulerReportLink* ComponentPrinter1Link2; // none in the manager
    PropertyStore PrintPropertiesStore{kPrintPropertiesFile};

    // "Print Designer", "Print...", "Print Preview", "Page Setup...".
    void designReport();
    void print();
    void preview();
    void pageSetup();
    // What the end of every report does.
    void storePrintProperties();

private:
    void chooseLink();
    // Any failure of preview and page setup ends in the no-printer message.
    void guarded(const std::function<void()>& command);

    PrintHost& host_;
};

} // namespace kelmo
