/*
 * Runs the print commands on a single component printer: each command first picks the report link
 * for the page shown, then starts the printer's action. Preview and page setup turn an exception
 * into a message, while the designer and direct printing let it pass to the caller. The preview
 * bounds and the links' page settings are registered once, in the constructor, for the property
 * store to write.
 */
#include "shared-app/printing/print_commands.h"

#include "platform/app/ask_service.h"

#include <QWidget>

namespace kelmo {

PrintCommands::PrintCommands(PrintHost& host, QWidget* window, ReportLinks links)
    : ComponentPrinter1(std::make_unique<ComponentPrinter>("ComponentPrinter1",
                                                           "KelmoScheduler Print Preview", window)),
      ComponentPrinter1Link1(links.link1.release()), ComponentPrinter1Link2(links.link2.release()),
      host_(host) {
    PrintPropertiesStore.add(ComponentPrinter1.get(), {"previewBounds"});
    for (SchedulerReportLink* link : {ComponentPrinter1Link1, ComponentPrinter1Link2}) {
        if (!link)
            continue;
        // The constructor released the links from their unique_ptrs, so the printer becomes their
        // owner here and the members are plain pointers that must not outlive it.
        link->setParent(ComponentPrinter1.get());
        PrintPropertiesStore.add(link, {"reportTitle", "paperWidth", "paperHeight", "marginLeft",
                                        "marginTop", "marginRight", "marginBottom", "header",
                                        "footer", "printRangeStart", "printRangeFinish"});
    }
    ComponentPrinter1->SetCurrentLink(ComponentPrinter1Link1);
}

void PrintCommands::chooseLink() {
    // Without a second link the first one serves whichever page is shown, so the printer is not
    // handed a null link.
    const bool personal = host_.personalPageShown() || !ComponentPrinter1Link2;
    ComponentPrinter1->SetCurrentLink(personal ? ComponentPrinter1Link1 : ComponentPrinter1Link2);
}

void PrintCommands::guarded(const std::function<void()>& command) {
    try {
        // An exception of a type not derived from std::exception still passes through.
        command();
    } catch (const std::exception&) {
        ask().message({"KelmoScheduler", kNoPrinterMessage, AskIcon::Warning});
    }
}

void PrintCommands::designReport() {
    chooseLink();
    ComponentPrinter1->DesignReport();
}

void PrintCommands::print() {
    chooseLink();
    ComponentPrinter1->Print();
}

void PrintCommands::preview() {
    chooseLink();
    guarded([this] { ComponentPrinter1->Preview(); });
}

void PrintCommands::pageSetup() {
    chooseLink();
    guarded([this] { ComponentPrinter1->PageSetup(); });
}

void PrintCommands::storePrintProperties() {
    PrintPropertiesStore.store();
}

} // namespace kelmo
