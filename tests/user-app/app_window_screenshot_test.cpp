// Pictures of the small windows and of the ribbon tabs that open them, for
// people to look at. Runs only when KELMO_SCREENSHOT_DIR names a folder
// (under Xvfb, for example).
#include "dialogs/form2_about.h"
#include "dialogs/form4_my_resource.h"
#include "dialogs/form5_labels.h"
#include "dialogs/form6_work_range.h"
#include "dialogs/form9_deleting_old_events.h"
#include "dialogs/network_setup.h"
#include "platform/app/scripted_ask_service.h"
#include "tests/user-app/isolated_form.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Builds one form with two made-up adapters, saves a picture of the ribbon on each of four tabs,
// then opens six small windows in turn on the form's context and saves each as a PNG in the named
// folder. Nothing is compared, so the test passes whatever the pictures look like. A second run
// writes over the pictures of the first.
TEST(AppScreenshots, SmallWindowsAndTheirCommands) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    ProgramFolder programFolder;
    ScriptedAskService asked;
    IsolatedForm form({testAdapter(1, "10.213.0.1"), testAdapter(2, "192.168.7.20")});
    // Replaces the details of the adapters with fixed ones that differ: the first has a gateway
    // and no proxy ARP, the second the reverse, so the pictures do not depend on the machine.
    form.IPInfo1.details = [](const NetworkAdapter& adapter) {
        AdapterDetails details;
        details.gateway = adapter.index == 1 ? "10.213.0.254" : "";
        details.arpProxy = adapter.index == 2;
        details.nameServers = {"10.213.0.53"};
        return details;
    };
    form.Schetchik->setEnabled(false);
    form.loaded();
    form.resize(1280, 800);
    form.show();
    const auto save = [&](QWidget& widget, const char* name) {
        // Pending layout and paint events are handled first; otherwise the picture could show the
        // window as it was before the last change.
        QApplication::processEvents();
        widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    };
    for (const auto& [tab, name] : {std::pair{"Home", "ribbon_home"},
                                    {"Resources", "ribbon_resources"},
                                    {"Options", "ribbon_options"},
                                    {"Traffic Management", "ribbon_traffic_management"}}) {
        form.ribbon().setCurrentWidget(form.ribbon().tab(tab));
        save(form.ribbon(), name);
    }
    const MainWindowContext context = form.windowContext();
    const auto shoot = [&](auto& window, const char* name) {
        // created() runs before show(), so a window has its contents by the time it is pictured.
        // It is closed before the next one opens.
        window.created();
        window.show();
        save(window, name);
        window.close();
    };
    TForm2 about(context);
    shoot(about, "window_about");
    TForm4 myResource(context);
    myResource.TextEdit1->setText("WS07");
    shoot(myResource, "window_my_resource");
    TForm5 labels(context);
    shoot(labels, "window_labels");
    TForm6 workRange(context);
    shoot(workRange, "window_work_range");
    TForm9 oldEvents(context);
    shoot(oldEvents, "window_deleting_old_events");
    TNetworkSetup network(context);
    shoot(network, "window_traffic_management");
}

} // namespace
