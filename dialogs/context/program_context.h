#pragma once
// What a secondary window may know of the program that opens it: its name,
// its folder and settings file, the window it belongs to, its sound output,
// today's date, its network name and adapters, its label files and its mail
// settings.
#include "dialogs/context/label_rows.h"
#include "dialogs/context/work_range_settings.h"
#include "platform/mail/mail_settings.h"
#include "platform/net/adapter_details.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/sound/media_player.h"

#include <QDate>
#include <QIcon>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kelmo {

class ProgramContext {
public:
    virtual ~ProgramContext() = default;

    // The program's application title ("KelmoUser" or "KelmoManager").
    virtual QString applicationTitle() const = 0;
    // The program's own picture, a different one in each program.
    virtual QIcon programIcon() const = 0;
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

    // The computer's host name.
    virtual QString hostName() const = 0;
    // Whether the text can be a program's name on the network.
    virtual bool usableAsNetworkName(const std::string& name) const = 0;
    // [MyName] is of the settings file, written at once.
    virtual void storeNetworkName(const std::string& name) = 0;
    // [WorkRange] of the settings file; nullopt when there is no settings file.
    virtual std::optional<WorkRangeSettings> storedWorkRange() const = 0;
    virtual void storeWorkRange(const WorkRangeSettings& range) = 0;
    // The network adapters on offer, in the order that the stored adapter
    // number counts in, and the details of one.
    virtual QList<NetworkAdapter> networkAdapters() const = 0;
    virtual AdapterDetails networkAdapterDetails(const NetworkAdapter& adapter) const = 0;
    // The 1-based number of the adapter the program runs on (AdapterLabel).
    virtual QString adapterNumber() const = 0;
    virtual void setAdapterNumber(const QString& number) = 0;
    // The rows of a label file, in file order.
    virtual std::vector<LabelRow> readLabelRows(const QString& file) const = 0;
    // Checks and converts every row, then replaces the label file whole, and
    // answers the labels. A row that cannot be written raises LabelRowError
    // and nothing is written; a file that cannot be written stays as it was.
    virtual std::vector<TSchedulerEventLabel> writeLabelFile(const QString& file,
                                                             const std::vector<LabelRow>& rows) = 0;
    // The colour that a label file's Color text stands for (0x00BBGGRR, or a
    // system colour); nullopt when the text is neither a colour name nor a number.
    virtual std::optional<int> labelColor(const std::string& colorText) const = 0;
    // A player of sound files on the program's audio output.
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer() { return createQtMediaPlayer(); }
    // The program folder, with a trailing separator.
    virtual QString folder() const = 0;
    // Today's date, which names the day's backup file.
    virtual QDate today() const { return QDate::currentDate(); }
};

} // namespace kelmo
