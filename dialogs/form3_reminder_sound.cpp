/*
 * Edits the three reminder sound settings and plays the chosen file as a test. Play sets a count
 * of plays, and from then on the test drives itself: each play lowers the count, and the player's
 * end signal either starts the next play or switches the buttons back. Stop, a player failure and
 * a file that has vanished end the test as well. Save writes the settings whether or not a test
 * has run.
 */
#include "dialogs/form3_reminder_sound.h"

#include "dialogs/reminder_sound_settings.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/sound/media_player.h"
#include "platform/text/code_page.h"
#include "platform/widgets/arrow_spin_edit.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/frame_animator.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <string>

namespace kelmo {
namespace {

constexpr int kMostPlays = 1000;
constexpr int kLargeStep = 2;
constexpr int kFrameMs = 250;

// A loudspeaker sending out none to three waves.
QList<QPixmap> speakerFrames() {
    QList<QPixmap> frames;
    for (int waves = 0; waves <= 3; ++waves) {
        QPixmap pixmap(40, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(52, 101, 164));
        painter.drawPolygon(QPolygonF({{4, 12}, {10, 12}, {18, 5}, {18, 27}, {10, 20}, {4, 20}}));
        painter.setPen(QPen(QColor(52, 101, 164), 2));
        painter.setBrush(Qt::NoBrush);
        for (int wave = 1; wave <= waves; ++wave) {
            // The radii are 9, 14 and 19 around the point (18, 16), so the widest arc reaches x =
            // 37 and stays inside the 40 pixel picture.
            const double radius = 4.0 + 5 * wave;
            // QPainter counts angles in sixteenths of a degree from three o'clock: the arc runs
            // from -45 to +45 degrees and opens to the right.
            painter.drawArc(QRectF(18 - radius, 16 - radius, 2 * radius, 2 * radius), -45 * 16,
                            90 * 16);
        }
        frames.append(pixmap);
    }
    return frames;
}

// False for a folder and for an empty path too, so a field with nothing chosen counts as a missing
// file.
bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace

// Plays not yet begun, so it is already 0 while the last one sounds.
int TForm3::testPlaysLeft_ = 0;

TForm3::TForm3(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form3", "Reminder Sound Options ", parent), context_(context) {
    CheckBox1 = new QCheckBox(" Reminder sound", this);
    CheckBox1->setChecked(true);
    TextLabel1 = new QLabel("Sound file (*.wav, *.mp3, *.mid)", this);
    ButtonEdit1 = new ButtonEdit("ButtonEdit1", this);
    ButtonEdit1->setReadOnly(true);
    TextLabel2 = new QLabel("Play:", this);
    SpinEdit1 = new ArrowSpinEdit("SpinEdit1", 1, kMostPlays, this);
    SpinEdit1->setValue(1);
    SpinEdit1->setLargeStep(kLargeStep);
    TextLabel3 = new QLabel("times", this);
    Button1 = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QString(), this);
    Button2->setObjectName("Button2");
    Button2->setEnabled(false);
    GIFAnimator1 = new FrameAnimator("GIFAnimator1", this);
    GIFAnimator1->setFrames(speakerFrames(), kFrameMs);
    btnSave2 = saveButton();
    BtnCancel1 = cancelButton();

    auto* layout = new QGridLayout(this);
    layout->addWidget(GIFAnimator1, 0, 0, 2, 1);
    layout->addWidget(CheckBox1, 0, 1, 1, 5);
    layout->addWidget(TextLabel1, 1, 1, 1, 5);
    layout->addWidget(ButtonEdit1, 2, 1, 1, 5);
    layout->addWidget(TextLabel2, 3, 1);
    layout->addWidget(SpinEdit1, 3, 2);
    layout->addWidget(TextLabel3, 3, 3);
    layout->addWidget(Button1, 3, 4);
    layout->addWidget(Button2, 3, 5);
    layout->addWidget(btnSave2, 4, 4);
    layout->addWidget(BtnCancel1, 4, 5);
    layout->setColumnMinimumWidth(1, 40);
    ButtonEdit1->setMinimumWidth(320);

    connect(ButtonEdit1, &ButtonEdit::buttonClicked, this,
            &TForm3::ButtonEdit1PropertiesButtonClick);
    connect(Button1, &QPushButton::clicked, this, guardedSlot(this, &TForm3::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guardedSlot(this, &TForm3::Button2Click));
    connect(btnSave2, &QPushButton::clicked, this, guardedSlot(this, &TForm3::btnSave2Click));
}

// A test play still running ends with the window's player.
TForm3::~TForm3() = default;

void TForm3::showEvent(QShowEvent* event) {
    DialogForm::showEvent(event);
    GIFAnimator1->start();
}

void TForm3::hideEvent(QHideEvent* event) {
    GIFAnimator1->stop();
    DialogForm::hideEvent(event);
}

void TForm3::ButtonEdit1PropertiesButtonClick() {
    FileDialogRequest request;
    request.caption = "Open";
    request.filter = "*.wav;*.mp3;*.mid (*.wav *.mp3 *.mid)";
    // A cancelled request keeps the earlier choice. The absolute path stays valid when the working
    // directory changes.
    if (const std::optional<QString> file = ask().openFileName(request))
        ButtonEdit1->setText(QFileInfo(*file).absoluteFilePath());
}

void TForm3::Button1Click() {
    if (!isFile(ButtonEdit1->text()))
        return;
    // The buttons change before the first play because that play can end the test at once; the
    // other way round, Stop would stay enabled with nothing playing.
    Button2->setEnabled(true);
    Button1->setEnabled(false);
    testPlaysLeft_ = SpinEdit1->value();
    PlaySoundOnce();
}

// A file that went meanwhile ends the test as one the player cannot play.
void TForm3::PlaySoundOnce() {
    // Lowered before the play starts: 3 chosen plays leave 2, 1 and 0 as each begins, and the end
    // signal that finds 0 finishes the test. The field is read again for every play, so a file
    // chosen during a test is used from the next play on.
    --testPlaysLeft_;
    const QString file = ButtonEdit1->text();
    if (!isFile(file)) {
        endTest();
        return;
    }
    MediaPlayer& player = mediaPlayer1();
    player.open(file);
    player.play();
}

void TForm3::MediaPlayer1Notify() {
    MediaPlayer1->close();
    if (testPlaysLeft_ < 1)
        endTest();
    else
        PlaySoundOnce();
}

void TForm3::Button2Click() {
    endTest();
    // No player exists until a play has got as far as opening a file.
    if (MediaPlayer1)
        MediaPlayer1->stop();
    // An end signal arriving after this finds no play left and starts no new one.
    testPlaysLeft_ = 0;
}

MediaPlayer& TForm3::mediaPlayer1() {
    if (!MediaPlayer1) {
        // The signals are connected only when the player is made; connecting at each play would
        // run the handlers several times for one end.
        MediaPlayer1 = context_.program.createMediaPlayer();
        connect(MediaPlayer1.get(), &MediaPlayer::ended, this, &TForm3::MediaPlayer1Notify);
        // A sound that cannot be played ends the test instead of leaving
        // Stop as the only way out.
        connect(MediaPlayer1.get(), &MediaPlayer::failed, this, [this](const QString& reason) {
            qWarning("The test play of the reminder sound failed: %s", qPrintable(reason));
            MediaPlayer1->close();
            testPlaysLeft_ = 0;
            endTest();
        });
    }
    return *MediaPlayer1;
}

void TForm3::endTest() {
    Button1->setEnabled(true);
    Button2->setEnabled(false);
}

// Sound stays "No" while the chosen file does not exist, even with the box
// checked; the path is kept as chosen.
void TForm3::btnSave2Click() {
    const QString path = ButtonEdit1->text();
    const bool sound = CheckBox1->isChecked() && isFile(path);
    // The play count and the path are stored even with the sound off, so switching it off loses
    // neither.
    writeReminderSound(
        toCodePage(context_.program.settingsFileName()),
        {sound ? "Yes" : "No", std::to_string(SpinEdit1->value()), toCodePage(path)});
    done(QDialog::Accepted);
}

} // namespace kelmo
