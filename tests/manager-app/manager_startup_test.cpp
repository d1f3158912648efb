// The manager's start-up in a temporary program folder, and its settings save.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "tests/manager-app/manager_test_support.h"
#include "user-app/transfer/transfer_server.h"
#include "platform/widgets/radio_group.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void writeText(const QString& name, const std::string& text) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

std::string setting(const char* section, const char* key) {
    return ProfileFile("kelmoManagerV.ini").readString(section, key, "<missing>");
}

class ManagerStartupTest : public testing::Test {
protected:
    // A group calendar file with the own section and a user's section.
    std::string writeGroupCalendar() {
        const std::string path = (folder_.path() + "/group.kcf").toStdString();
        writeCalendar(path, {"MGR", "ANNA"}, {{"Meeting", {"ANNA"}}});
        ProfileFile file(path, CalendarStreamLength);
        file.writeString("ANNA", "Rt", "R");
        file.writeString("ANNA", "SW", "22");
        return path;
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
};

TEST_F(ManagerStartupTest, FirstStartInAnEmptyFolderServesWithTheOwnResourceOnly) {
    IsolatedManager form;
    form.loaded();
    EXPECT_TRUE(form.Serving());
    EXPECT_EQ(resourcesOf(form.Storage), std::vector<std::string>{"MGR"});
    EXPECT_EQ(tableOf(*form.tvResources), std::vector<std::string>{"MGR,Write,Yes"});
    EXPECT_FALSE(form.BarSpinEdit1->isEnabled());
    EXPECT_FALSE(form.Timer1AutoSave->enabled());
    EXPECT_EQ(form.documentName(), "MGR");
    EXPECT_FALSE(form.Modified);
    EXPECT_FALSE(form.Scheduler->ReadOnly()) << "the manager edits the group calendar";
    EXPECT_EQ(setting("AutoSave", "Interval"), "10");
    EXPECT_EQ(setting("MyRWin", "Show"), "n");
    EXPECT_EQ(setting("GroupRWin", "Show"), "y");
    EXPECT_EQ(setting("Status", "Online"), "y");
    EXPECT_EQ(form.broadcasts, (QStringList{"MGR", "O!M", "MGR", "O!M"}));
    EXPECT_TRUE(form.TimerRassylki->enabled());
    EXPECT_TRUE(form.CalendarPeredacha->enabled()) << "the first publication follows";
    form.CalendarPeredachaTimer();
    EXPECT_TRUE(QFileInfo::exists("kelmoschLAN"));
    EXPECT_EQ(form.broadcasts.last(), "Zabiraite");
}

TEST_F(ManagerStartupTest, OfflineStatusNeitherServesNorAnnounces) {
    writeText("kelmoManagerV.ini", "[Status]\r\nOnline=n\r\n");
    IsolatedManager form;
    form.loaded();
    EXPECT_FALSE(form.Serving());
    EXPECT_EQ(form.broadcasts, (QStringList{"n!o", "n!o"}));
    EXPECT_FALSE(form.ServerSocket1->isListening());
    EXPECT_FALSE(form.CalendarPeredacha->enabled());
    EXPECT_TRUE(form.TimerRassylki->enabled());
    form.broadcasts.clear();
    form.presence().announce();
    EXPECT_TRUE(form.broadcasts.isEmpty()) << "the presence timer sends nothing";
    EXPECT_EQ(setting("Status", "Online"), "n");
}

TEST_F(ManagerStartupTest, AutoSaveIntervalWithACalendarFile) {
    const std::string path = writeGroupCalendar();
    struct Case {
        const char* interval;
        bool armed;
        int intervalMs;
    } cases[] = {{"0", false, 0}, {"15", true, 900000}};
    for (const Case& c : cases) {
        writeText("kelmoManagerV.ini", "[KelmoCalendar]\r\nPathFile=" + path +
                                           "\r\n[AutoSave]\r\nInterval=" + c.interval + "\r\n");
        IsolatedManager form;
        form.loaded();
        EXPECT_EQ(form.CurrentFile, path);
        EXPECT_TRUE(form.BarSpinEdit1->isEnabled()) << c.interval;
        EXPECT_EQ(form.BarSpinEdit1->value().toInt(), std::stoi(c.interval));
        EXPECT_EQ(form.Timer1AutoSave->enabled(), c.armed) << c.interval;
        if (c.armed) {
            EXPECT_EQ(form.Timer1AutoSave->interval(), c.intervalMs);
        }
        EXPECT_EQ(setting("AutoSave", "Interval"), c.interval);
    }
}

TEST_F(ManagerStartupTest, AutomaticSaveWritesTheCalendarWithItsRightsEvenWhenUnchanged) {
    const std::string path = writeGroupCalendar();
    writeText("kelmoManagerV.ini",
              "[KelmoCalendar]\r\nPathFile=" + path + "\r\n[AutoSave]\r\nInterval=15\r\n");
    IsolatedManager form;
    form.loaded();
    EXPECT_EQ(resourcesOf(form.Storage), (std::vector<std::string>{"MGR", "ANNA"}));
    EXPECT_EQ(tableOf(*form.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Read,No"}));
    EXPECT_EQ(form.documentName().toStdString(), "MGR  " + path);
    QFile::remove(QString::fromStdString(path));
    form.Timer1AutoSaveTimer();
    EXPECT_FALSE(form.Modified);
    const CalendarFileReader saved(path);
    EXPECT_EQ(saved.ResourceSections(), (std::vector<std::string>{"MGR", "ANNA"}));
    EXPECT_EQ(saved.Value("ANNA", "Rt"), "R");
    EXPECT_EQ(saved.Value("ANNA", "SW"), "22");
    EXPECT_EQ(saved.Value("MGR", "Rt"), "W");
    EXPECT_EQ(eventsOf(*saved.LoadEvents(LoadFallback::WithoutIDD)),
              std::vector<std::string>{"Meeting@"})
        << "the file's own resources are not read";
    EXPECT_EQ(ProfileFile("kelmoManagerV.ini").readString("KelmoCalendar", "PathFile", ""), path);
}

TEST_F(ManagerStartupTest, CalendarWithoutTheOwnSectionGetsTheOwnRowLastAndIsModified) {
    const std::string path = (folder_.path() + "/other.kcf").toStdString();
    writeCalendar(path, {"BOSS", "ANNA"}, {});
    writeText("kelmoManagerV.ini", "[KelmoCalendar]\r\nPathFile=" + path + "\r\n");
    IsolatedManager form;
    form.loaded();
    EXPECT_EQ(tableOf(*form.tvResources),
              (std::vector<std::string>{"BOSS,Write,Yes", "ANNA,Write,Yes", "MGR,Write,Yes"}));
    EXPECT_EQ(resourcesOf(form.Storage), (std::vector<std::string>{"BOSS", "ANNA", "MGR"}));
    EXPECT_TRUE(form.Modified);
}

TEST_F(ManagerStartupTest, MissingCalendarFileStartsWithTheOwnResource) {
    writeText("kelmoManagerV.ini", "[KelmoCalendar]\r\nPathFile=" +
                                       (folder_.path() + "/gone.kcf").toStdString() + "\r\n");
    IsolatedManager form;
    form.loaded();
    EXPECT_TRUE(form.CurrentFile.empty());
    EXPECT_EQ(resourcesOf(form.Storage), std::vector<std::string>{"MGR"});
    EXPECT_FALSE(form.BarSpinEdit1->isEnabled());
    EXPECT_TRUE(form.Serving());
}

TEST_F(ManagerStartupTest, ReminderTogglesFollowTheSettingsFile) {
    writeText("kelmoManagerV.ini", "[MyRWin]\r\nShow=y\r\n[GroupRWin]\r\nShow=y\r\n");
    IsolatedManager form;
    form.loaded();
    EXPECT_TRUE(form.ribbon().button("BarButton88")->isChecked());
    EXPECT_TRUE(form.ribbon().button("BarButton89")->isChecked());
    EXPECT_EQ(setting("MyRWin", "Show"), "y");
}

TEST_F(ManagerStartupTest, ChoosingOfflineStopsServingAndStoresTheChoice) {
    IsolatedManager form;
    form.loadWithoutTimers();
    form.RadioGroup1->setItemIndex(1);
    EXPECT_EQ(form.broadcasts, QStringList{"n!o"});
    EXPECT_EQ(setting("Status", "Online"), "n");
    EXPECT_FALSE(form.ServerSocket1->isListening());
    form.RadioGroup1->setItemIndex(1);
    EXPECT_EQ(form.broadcasts.size(), 1) << "the same choice runs nothing";
}

TEST_F(ManagerStartupTest, ClosingLeavesTheNetworkAfterSavingTheOwnKeys) {
    IsolatedManager form;
    form.loadWithoutTimers();
    form.Modified = true;
    asked_.answer(AskButton::Cancel);
    form.close();
    EXPECT_TRUE(form.broadcasts.isEmpty()) << "a cancelled close keeps serving";
    asked_.answer(AskButton::No);
    QFile::remove("kelmoManagerV.ini");
    form.close();
    EXPECT_EQ(form.broadcasts, QStringList{"n!o"});
    EXPECT_EQ(setting("Status", "Online"), "y");
    EXPECT_FALSE(form.TimerRassylki->enabled());
}

} // namespace
