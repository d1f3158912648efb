/*
 * Shows a fixed box with the program's icon and one title line, both taken from the context's
 * program when the window is built, and closes with OK.
 */
#include "dialogs/form2_about.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmo {
namespace {

constexpr int kIconSize = 32;

} // namespace

// Static, so the line can be had without a window.
QString TForm2::titleLine(const QString& applicationTitle) {
    return "KelmoScheduler LAN (" + applicationTitle + ")  Version 6.3";
}

TForm2::TForm2(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form2", "About KelmoScheduler LAN", parent), context_(context) {
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName("GroupBox1");
    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName("Image1");
    // An icon may return a pixmap smaller than the size asked for; the fixed label size below
    // keeps the title at the same place then.
    Image1->setPixmap(context_.program.programIcon().pixmap(kIconSize, kIconSize));
    Image1->setFixedSize(kIconSize, kIconSize);
    Label1 = new QLabel(titleLine(context_.program.applicationTitle()), GroupBox1);
    Label1->setObjectName("Label1");
    auto* box = new QHBoxLayout(GroupBox1);
    box->addWidget(Image1);
    box->addWidget(Label1, 1);

    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(btnOk, 0, Qt::AlignRight);
}

} // namespace kelmo
