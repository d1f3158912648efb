#pragma once
// The Reminder Sound Options window: whether a reminder that falls due is
// announced by a sound, which sound file, and how many times in a row. It
// plays the chosen file as a test the chosen number of times, and Save
// stores the three settings in [ReminderSound] of the program's settings
// file. The "Reminder sound..." command fills it before it is shown.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kelmo {

class ArrowSpinEdit;
class ButtonEdit;
class FrameAnimator;
class MediaPlayer;

class TForm3 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm3(const MainWindowContext& context, QWidget* parent = nullptr);
    ~TForm3() override;

    QCheckBox* CheckBox1;     // " Reminder sound"
    QLabel* TextLabel1;       // "Sound file (*.wav, *.mp3, *.mid)"
    ButtonEdit* ButtonEdit1;  // the sound file's full path, chosen by its button
    QLabel* TextLabel2;       // "Play:"
    ArrowSpinEdit* SpinEdit1; // the number of plays, 1 to 1000
    QLabel* TextLabel3;       // "times"
    QPushButton* Button1;     // test play
    QPushButton* Button2;     // stops the test
    FrameAnimator* GIFAnimator1;
    QPushButton* btnSave2;   // "Save"
    QPushButton* BtnCancel1; // "Cancel"

    // Chooses the sound file.
    void ButtonEdit1PropertiesButtonClick();
    // The test play: Play, Stop, the end of one play, one play.
    void Button1Click();
    void Button2Click();
    void MediaPlayer1Notify();
    void PlaySoundOnce();
    // Stores the settings and closes the window with OK.
    void btnSave2Click();

    // The test plays still to come, one count for every instance of the window.
    static int testPlaysLeft() { return testPlaysLeft_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The test's player, made at its first play.
    MediaPlayer& mediaPlayer1();
    // Play enabled, Stop disabled.
    void endTest();

    MainWindowContext context_;
    std::unique_ptr<MediaPlayer> MediaPlayer1;
    static int testPlaysLeft_;
};

} // namespace kelmo
