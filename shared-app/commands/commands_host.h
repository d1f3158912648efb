#pragma once
// What the main-window commands need of the window that runs them: the
// context its secondary windows get, the program's flags and name, the edit
// of its own calendar and the upload (the manager: publication) that follows
// it, the presence, the work range and the document. Each program's main
// window implements it.
#include "dialogs/main_window_context.h"

#include <QString>
#include <string>

namespace kelmo {

class Presence;

class CommandsHost {
public:
    virtual ~CommandsHost() = default;

    virtual MainWindowContext windowContext() = 0;
    // The settings file exists in the program folder.
    virtual bool settingsFileExists() const = 0;
    // MyName, and MyName read anew from the settings file as start-up reads
    // it; reading it changes no calendar.
    virtual std::string networkName() const = 0;
    virtual void readNetworkName() = 0;

    virtual bool online() const = 0;
    virtual bool modified() const = 0;
    virtual void setModified(bool modified) = 0;

    // An edit of the own calendar begins and ends as the scheduler's own
    // edits do: in the user program a calendar received meanwhile waits for
    // its end, which uploads the calendar when online; in the manager the
    // edit lock holds registrations and fetches back.
    virtual void beginPersonalEdit() = 0;
    virtual void endPersonalEdit() = 0;
    // The upload (publication) timer off; on again when online (serving), or
    // always.
    virtual void stopUpload() = 0;
    virtual void startUpload(bool evenOffline) = 0;

    virtual Presence& presence() = 0;
    // [WorkRange] of the settings file applied to the personal scheduler.
    virtual void applyWorkRange() = 0;
    // The ribbon's document name: the name, two blanks and the open file;
    // with a file open the calendar is then saved as "Save" does.
    virtual void showDocumentAndSave(const std::string& name) = 0;

    // Leaving the program after another adapter was chosen: the close
    // question first when the calendar is modified (false: the user
    // cancelled and the program runs on).
    virtual bool settleUnsavedChanges() = 0;
    // "n!o" when the endpoint is open (a failed send is an error and the
    // program runs on), the presence broadcast and the transfer sockets
    // stopped, the message shown, and the main window closed without the
    // save question.
    virtual void leaveAndClose(const QString& message) = 0;
};

} // namespace kelmo
