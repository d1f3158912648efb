/*
 * Keeps a tree list in step with the peer table. Rows match by index and their cells are written
 * again on each call, so after a peer is removed the rows below it simply take the next peers'
 * values. A program that wants the mark of changed calendars shown calls addChangedColumn() before
 * showPeers().
 */
#include "shared-app/presence/peer_list.h"

#include "platform/text/code_page.h"
#include "shared-app/presence/peer_table.h"

namespace kelmo {

PeerList::PeerList(const QString& name, QList<QIcon> images, std::function<int(int row)> imageIndex,
                   QWidget* parent)
    : TreeList(name, parent) {
    addImageColumn("clnImage", std::move(images), std::move(imageIndex));
    addColumn("clnHostName", "Name");
    addColumn("clnIPAddress", "Address", false);
    addColumn("clnSchetchik", "Age", false);
    addColumn("clnWhoIS", "Manager", false);
}

void PeerList::addChangedColumn() {
    addColumn("clnIamIzmenilsa", "Changed", false);
    changedColumn_ = true;
}

// The image is chosen from the name and the mark, so they are written last.
void PeerList::showPeers(const PeerTable& table) {
    while (rowCount() > table.size())
        removeRow(rowCount() - 1);
    while (rowCount() < table.size())
        appendRow();
    for (int row = 0; row < table.size(); ++row) {
        const Peer& peer = table.at(row);
        setCell(row, "clnIPAddress", peer.address);
        // A peer heard once has no age and shows an empty cell; 0 means it was heard again since
        // the last tick.
        setCell(row, "clnSchetchik", peer.age ? QString::number(*peer.age) : QString());
        if (changedColumn_)
            setCell(row, "clnIamIzmenilsa", peer.changed ? "X" : "");
        setCell(row, "clnWhoIS", peer.manager ? "Y" : "");
        setCell(row, "clnHostName", toQString(peer.name));
    }
}

} // namespace kelmo
