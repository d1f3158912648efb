#pragma once
// The list of the programs heard on the network (TreeList1), one row per
// program in order of first appearance: its image, the announced name, and
// hidden, the sender's address, the age in ticks of the ageing timer, and "Y"
// for the serving manager.
#include "platform/widgets/tree_list.h"

#include <optional>
#include <string_view>

namespace kelmo {

// The rows a "n!o" takes away: the user program drops every row of the
// sender, the manager only the first one from the top (a later row of the
// same address stays until it ages out).
enum class LeavingRows { Every, FirstOnly };

class PeerList : public TreeList {
    Q_OBJECT
public:
    // images: 0 for a program with a name, 1 for the serving manager; the
    // handler answers the image of a row.
    PeerList(const QString& name, QList<QIcon> images, std::function<int(int row)> imageIndex,
             QWidget* parent = nullptr);

    QString hostName(int row) const { return cell(row, "clnHostName"); }
    QString ipAddress(int row) const { return cell(row, "clnIPAddress"); }
    bool isManager(int row) const { return cell(row, "clnWhoIS") == "Y"; }
    void markManager(int row) { setCell(row, "clnWhoIS", "Y"); }
    // The age; none until the program's second announcement sets it.
    std::optional<int> age(int row) const;
    void setAge(int row, int ticks) { setCell(row, "clnSchetchik", QString::number(ticks)); }

    // A new last row; its age and manager mark stay unset.
    int append(const QString& hostName, const QString& ipAddress);
    // The last row with the address, or -1.
    int lastRowOf(const QString& ipAddress) const;
    // The address of the row marked "Y", or an empty text.
    QString managerAddress() const;

    // What a datagram from the address does to the rows: "n!o" removes the
    // sender's rows as leaving says; a name announcement refreshes every row
    // of the name, or adds a row when none has it; "O!M" refreshes likewise
    // and marks the sender's row, wherever it stands in the list, as the
    // manager's. Answers the row "O!M" marked, or -1.
    int takeDatagram(std::string_view datagram, const QString& ipAddress, LeavingRows leaving);
    // One tick of the ageing timer: every row grows a tick older and a row not
    // refreshed for more than two ticks goes. Answers whether a row marked
    // "Y" stays.
    bool ageRows();

private:
    void removeAddress(const QString& ipAddress, LeavingRows rows);
};

} // namespace kelmo
