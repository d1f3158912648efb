// The user registry alone: registration and renames as user programs
// announce their names, over a real group calendar and peer table.
#include "calendar-store/core/storage.h"
#include "manager-app/resources/rights_model.h"
#include "manager-app/users/user_registry.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/presence/peer_table.h"
#include "tests/calendar-store/series_test_support.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

class UserRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&registry_, &UserRegistry::registered, [this] { ++registered_; });
        QObject::connect(&registry_, &UserRegistry::changed, [this] { ++changed_; });
        rights_.appendRow({"MGR", "Write", "Yes"});
        InUpdate(*calendar_, [&] { AddNamedResource(*calendar_, "MGR"); });
    }
    // A name the program at the address announces, as presence hands it on.
    void hear(const std::string& name, const QString& address) {
        peers_.takeDatagram(name, address, LeavingRows::FirstOnly);
        registry_.nameAnnounced(name, address);
    }
    // A weekly series of the user's with a deleted and a moved Monday.
    void addSeries(const std::string& user) {
        InUpdate(*calendar_, [&] { test::AddWeeklySeries(*calendar_, Variant(user)); });
    }
    // "name,rights,show" of the rights and the group calendar's resources.
    std::vector<std::string> rows() const {
        std::vector<std::string> all;
        for (const ResourceRow& row : rights_.rows())
            all.push_back(row.name + "," + row.rights + "," + row.show);
        return all;
    }
    std::vector<std::string> resources() const {
        std::vector<std::string> names;
        for (int index = 0; index < calendar_->GetResourceCount(); ++index)
            names.push_back(calendar_->GetResourceName(index));
        return names;
    }
    // How many of the calendar's events the user of the name attends.
    int eventsOf(const std::string& name) const {
        int count = 0;
        for (int index = 0; index < calendar_->GetEventCount(); ++index)
            count += calendar_->GetEvent(index)->IsSharedWithResource(Variant(name)) ? 1 : 0;
        return count;
    }

    PeerTable peers_;
    RightsModel rights_;
    std::unique_ptr<TSchedulerStorage> calendar_ = MakeProgramStore();
    std::string ownName_ = "MGR";
    UserRegistry registry_{peers_, rights_, *calendar_, ownName_,
                           [this](const auto& steps) { InUpdate(*calendar_, steps); }};
    int registered_ = 0;
    int changed_ = 0;
};

TEST_F(UserRegistryTest, ANewNameIsRegisteredOnceAndItsCaseVariantsAreTheSameUser) {
    hear("ANNA", "10.0.0.2");
    hear("ANNA", "10.0.0.2");
    hear("anna", "10.0.0.9");
    EXPECT_EQ(rows(), (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Write,Yes"}));
    EXPECT_EQ(resources(), (std::vector<std::string>{"MGR", "ANNA"}));
    EXPECT_EQ(registered_, 1);
    EXPECT_EQ(changed_, 3) << "every name taken counts as a change";
}

TEST_F(UserRegistryTest, TheOwnNameIsNoUser) {
    hear("MGR", "10.0.0.1");
    EXPECT_EQ(rights_.rowCount(), 1);
    EXPECT_EQ(changed_, 0);
}

// The old name's peer row goes; its row of rights, its resource and its
// series with the moved occurrence follow the new name, rights kept.
TEST_F(UserRegistryTest, ANewNameFromAUsersAddressRenamesTheUser) {
    hear("ANNA", "10.0.0.2");
    addSeries("ANNA");
    rights_.setValue(1, RightsModel::kRightsColumn, "Read");
    hear("ANNA2", "10.0.0.2");
    EXPECT_EQ(rows(), (std::vector<std::string>{"MGR,Write,Yes", "ANNA2,Read,Yes"}));
    EXPECT_EQ(resources(), (std::vector<std::string>{"MGR", "ANNA2"}));
    EXPECT_EQ(eventsOf("ANNA2"), calendar_->GetEventCount());
    ASSERT_EQ(peers_.size(), 1);
    EXPECT_EQ(peers_.at(0).name, "ANNA2");
    EXPECT_EQ(registered_, 1);
    EXPECT_EQ(changed_, 1) << "a rename is no new name";
}

// Two rows and two resources of one name would merge the computer into
// the other user, also when the names differ only in case.
TEST_F(UserRegistryTest, ARenameOntoAnotherUsersNameIsNotFollowed) {
    hear("ANNA", "10.0.0.2");
    hear("BERT", "10.0.0.3");
    addSeries("ANNA");
    const std::vector<std::string> before = rows();
    hear("bert", "10.0.0.2");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(resources(), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
    EXPECT_EQ(eventsOf("ANNA"), calendar_->GetEventCount());
    EXPECT_EQ(eventsOf("BERT"), 0);
}

} // namespace
