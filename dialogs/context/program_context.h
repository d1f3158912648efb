#pragma once
// What a secondary window may know of the program that opens it: its name,
// its folder and settings file, the window it belongs to, its sound output,
// today's date and its mail settings.
#include "platform/mail/mail_settings.h"
#include "platform/sound/media_player.h"

#include <QDate>
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace kelmo {

class ProgramContext {
public:
    virtual ~ProgramContext() = default;

    // The program's application title ("KelmoUser" or "KelmoManager").
    virtual QString applicationTitle() const = 0;
    // The program's settings file in the program folder ("kelmoUserV.ini").
    virtual QString settingsFileName() const = 0;
    // The window the secondary windows belong to.
    virtual QWidget* mainWindow() = 0;
    // The program's name on the network, its own resource (MyName).
    virtual std::string myName() const { return {}; }

    // The settings of reminder e-mails as the program stored them; nullopt
    // when none are stored.
    virtual std::optional<MailSettings> storedMailSettings() const { return std::nullopt; }
    // The mail server this program sends through: "User's mail server" in
    // KelmoUser, "Manager's mail server" in KelmoManager.
    virtual QString ownMailServer() const { return QString::fromLatin1(kUserMailServer); }
    // A player of sound files on the program's audio output.
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer() { return createQtMediaPlayer(); }
    // The program folder, with a trailing separator.
    virtual QString folder() const = 0;
    // Today's date, which names the day's backup file.
    virtual QDate today() const { return QDate::currentDate(); }
};

} // namespace kelmo
