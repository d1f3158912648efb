#pragma once
// The manager's own keys of ".\kelmoManagerV.ini": [MyRWin] Show and
// [GroupRWin] Show ("y"/"n": the reminder toggles), [KelmoCalendar] PathFile
// (the group calendar opened at start), [AutoSave] Interval (minutes, 0 off)
// and [Status] Online ("y" serves, "n" does not). The keys the manager shares
// with the user program are read by the shared settings file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo {

struct ManagerSettings {
    std::string myRWin;    // as stored; only "y" and "n" count
    std::string groupRWin; // as stored
    std::string pathFile;
    std::optional<int> autoSaveInterval; // none when missing or not a number
    std::string online;                  // as stored
};

ManagerSettings ReadManagerSettings(const std::filesystem::path& file);

// The four keys every settings save writes, in this order: [AutoSave]
// Interval, [MyRWin] Show, [GroupRWin] Show, [Status] Online.
struct ManagerOwnKeys {
    int autoSaveInterval = 0;
    bool groupRemindersShown = false; // BarButton88, stored as [MyRWin] Show
    bool ownRemindersShown = false;   // BarButton89, stored as [GroupRWin] Show
    std::string_view online;          // "y", "n" or empty
};

void WriteManagerOwnKeys(const std::filesystem::path& file, const ManagerOwnKeys& keys);

} // namespace kelmo
