#pragma once
// The peer list TreeList1: a view of the peer table, one row per program in
// order of first appearance: its image, the announced name, and hidden, the
// sender's address, the age in ticks, "Y" for the serving manager and, in the
// manager, "X" for a user whose calendar changed.
#include "platform/widgets/tree_list.h"

namespace kelmo {

class PeerTable;

class PeerList : public TreeList {
    Q_OBJECT
public:
    // images: 0 for a program with a name, 1 for the serving manager; the
    // handler answers the image of a row.
    PeerList(const QString& name, QList<QIcon> images, std::function<int(int row)> imageIndex,
             QWidget* parent = nullptr);

    // The manager's hidden column of changed calendars.
    void addChangedColumn();
    // Shows the table's rows.
    void showPeers(const PeerTable& table);

    QString hostName(int row) const { return cell(row, "clnHostName"); }
    bool isManager(int row) const { return cell(row, "clnWhoIS") == "Y"; }

private:
    bool changedColumn_ = false;
};

} // namespace kelmo
