#pragma once
// The programs heard on the network, one row per program in order of first
// appearance: the announced name, the sender's address, the age in ticks of
// the ageing timer, "Y" for the serving manager and, in the manager, "X" for
// a user whose calendar changed. Plain data: the peer list shows it.
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

struct Peer {
    std::string name; // 8-bit text, as it came
    QString address;
    // None until the program's second announcement sets it.
    std::optional<int> age;
    bool manager = false;
    bool changed = false;
};

// The rows a "n!o" takes away: the user program drops every row of the
// sender, the manager only the first one from the top (a later row of the
// same address stays until it ages out).
enum class LeavingRows { Every, FirstOnly };

// What the table made of one datagram.
struct TakenDatagram {
    int managerRow = -1; // the row "O!M" marked
    bool ignored = false; // a new name that the full table left out
};

class PeerTable {
public:
    // More programs than an office network holds: a flood of made-up names
    // stops here instead of growing the table without end.
    static constexpr int kMaxRows = 256;

    const std::vector<Peer>& rows() const { return rows_; }
    std::vector<Peer>& rows() { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    const Peer& at(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    Peer& at(int row) { return rows_.at(static_cast<std::size_t>(row)); }
    void remove(int row);
    void clear() { rows_.clear(); }

    // The last row with the address, or -1.
    int lastRowOf(const QString& address) const;
    // The address of the row marked as the manager's, or an empty text.
    QString managerAddress() const;

    // What a datagram from the address does to the rows: "n!o" removes the
    // sender's rows as leaving says; a name announcement refreshes every row
    // of the name, or adds a row when none has it and the table is not full;
    // "O!M" refreshes likewise and marks the sender's row, wherever it stands
    // in the table, as the manager's.
    TakenDatagram takeDatagram(std::string_view datagram, const QString& address,
                               LeavingRows leaving);
    // One tick of the ageing timer: every row grows a tick older and a row not
    // refreshed for more than two ticks goes. Answers whether a row marked as
    // the manager's stays.
    bool age();
    // The new names left out since the last call because the table was full.
    int takeIgnoredNames();

private:
    void removeAddress(const QString& address, LeavingRows leaving);

    std::vector<Peer> rows_;
    int ignoredNames_ = 0;
};

} // namespace kelmo
