#pragma once
// The Traffic Management window: the network adapters on offer and the
// details of the one selected; Save makes the selected adapter's number the
// one the program runs on. It opens on that adapter (the first when the
// number names none).
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace kelmo {

class TNetworkSetup : public DialogForm {
    Q_OBJECT
public:
    explicit TNetworkSetup(const MainWindowContext& context, QWidget* parent = nullptr);

    QListWidget* lbNIC;
    QTreeWidget* TreeList6;
    QLabel* TextLabel4; // the adapter's number
    QLabel* TextLabel5; // its IP address
    QPushButton* btnSave2;
    QPushButton* BtnCancel1;

    void lbNICClick();
    void ShowAdapterInfo();
    void btnSave2Click();

protected:
    void FormCreate() override;

private:
    MainWindowContext context_;
    QList<NetworkAdapter> adapters_;
};

} // namespace kelmo
