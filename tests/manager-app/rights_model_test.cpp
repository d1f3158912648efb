// The rights model and the resources table that views it, without a window:
// the program's writes are shown and post nothing, the user's picks reach the
// model, and the navigator's Delete takes the focused row out of the model.
#include "manager-app/resources/resources_table.h"

#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

class RightsModelTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"MGR", "ANNA", "BERT"})
            model_.appendRow({name, "Write", "Yes"});
        QObject::connect(&table_, &ResourcesTable::posted,
                         [this](int row) { posted_.push_back(row); });
        QObject::connect(&table_, &ResourcesTable::deleted, [this] { ++deleted_; });
    }
    // What the grid shows, "name,rights,show" per row.
    QStringList shown() const {
        QStringList rows;
        for (int row = 0; row < table_.grid()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < RightsModel::kColumns; ++column)
                cells << table_.grid()->item(row, column)->text();
            rows << cells.join(',');
        }
        return rows;
    }
    QStringList held() const {
        QStringList rows;
        for (const ResourceRow& row : model_.rows())
            rows << QString::fromStdString(row.name + "," + row.rights + "," + row.show);
        return rows;
    }

    RightsModel model_;
    ResourcesTable table_{model_, "tvResources"};
    std::vector<int> posted_; // the rows posted
    int deleted_ = 0;
};

TEST_F(RightsModelTest, TheTableShowsEveryProgramWriteAndPostsNone) {
    model_.setValue(1, RightsModel::kRightsColumn, "Read");
    model_.setValue(2, RightsModel::kNameColumn, "BERTA");
    model_.appendRow({"CARL", "", ""});
    model_.removeRow(0);
    EXPECT_EQ(shown(), (QStringList{"ANNA,Read,Yes", "BERTA,Write,Yes", "CARL,,"}));
    EXPECT_EQ(shown(), held());
    model_.clear();
    EXPECT_EQ(table_.grid()->rowCount(), 0);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(RightsModelTest, AValueTheUserEntersReachesTheModelAndIsPosted) {
    table_.grid()->item(2, RightsModel::kShowColumn)->setText("No");
    EXPECT_EQ(model_.value(2, RightsModel::kShowColumn), "No");
    EXPECT_EQ(posted_, std::vector<int>{2});
    EXPECT_EQ(shown(), held());
}

// The focused row goes from the model, not the last row of the grid.
TEST_F(RightsModelTest, DeleteTakesTheFocusedRowOutOfTheModel) {
    table_.grid()->setCurrentCell(1, RightsModel::kNameColumn);
    table_.navigator()->findChild<QToolButton*>("navDelete")->click();
    EXPECT_EQ(held(), (QStringList{"MGR,Write,Yes", "BERT,Write,Yes"}));
    EXPECT_EQ(shown(), held());
    EXPECT_EQ(deleted_, 1);
}

TEST_F(RightsModelTest, ABeforeDeleteStepThatRaisesKeepsTheRow) {
    table_.setBeforeDelete([](int) { throw std::runtime_error("kept"); });
    table_.grid()->setCurrentCell(1, RightsModel::kNameColumn);
    EXPECT_THROW(table_.deleteFocusedRow(), std::runtime_error);
    EXPECT_EQ(model_.rowCount(), 3);
    EXPECT_EQ(shown(), held());
    EXPECT_EQ(deleted_, 0);
}

TEST_F(RightsModelTest, ATableMadeOverAFilledModelShowsItsRows) {
    const ResourcesTable late(model_, "late");
    EXPECT_EQ(late.grid()->rowCount(), 3);
    EXPECT_EQ(late.grid()->item(1, RightsModel::kNameColumn)->text(), "ANNA");
}

} // namespace
