/*
 * Runs a stack-built TForm4 modally, with its name field filled only after created() has run and
 * before the window shows; the window is destroyed when the function returns.
 */
#include "shared-app/commands/my_resource_window.h"

#include "dialogs/form4_my_resource.h"
#include "platform/app/ask_service.h"
#include "platform/text/code_page.h"
#include "shared-app/settings/settings_file.h"

#include <QLineEdit>

namespace kelmo {

void showMyResourceWindow(const MainWindowContext& context, QWidget* parent) {
    TForm4 window(context, parent);
    const std::string stored =
        SettingsFile(toCodePage(context.program.settingsFileName())).myName();
    window.created();
    window.TextEdit1->setText(stored.empty() ? context.program.hostName() : toQString(stored));
    ask().runModal(window);
}

} // namespace kelmo
