#pragma once
// What the secondary windows may use of the main window that opens them. The
// windows depend on this interface only, never on the main window's class;
// each window's issue adds what it reads or changes here.
#include "platform/sound/media_player.h"

#include <QString>

class QWidget;

namespace kelmo {

class MainWindowContext {
public:
    virtual ~MainWindowContext() = default;

    // The program's application title ("KelmoUser" or "KelmoManager").
    virtual QString applicationTitle() const = 0;
    // The program's settings file in the program folder ("kelmoUserV.ini").
    virtual QString settingsFileName() const = 0;
    // The window the secondary windows belong to.
    virtual QWidget* mainWindow() = 0;
    // A player of sound files on the program's audio output.
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer() { return createQtMediaPlayer(); }
};

} // namespace kelmo
