#pragma once
// The list of the programs heard on the network (TreeList1), one row per
// program in order of first appearance: its image, the announced name, and
// hidden, the sender's address, the age in ticks of the ageing timer, and "Y"
// for the serving manager.
#include "widgets/tree_list.h"

#include <optional>

namespace kelmo {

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
    // Every row with the address; answers how many went.
    int removeAddress(const QString& ipAddress);
    // The last row with the address, or -1.
    int lastRowOf(const QString& ipAddress) const;
    // The address of the row marked "Y", or an empty text.
    QString managerAddress() const;
};

} // namespace kelmo
