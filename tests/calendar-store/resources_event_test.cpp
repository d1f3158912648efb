/*
 * Checks how an event's resources are kept in one record field. No resource is stored as null, a
 * single one as its plain identifier, and several as a binary string that decodes to an array.
 * Tests change the event through its sharing methods, then read both the raw field and the decoded
 * identifiers. The rest covers comparing identifiers, matching events to the store's resource
 * items, and values that look like the binary form but do not decode.
 */
#include "calendar-store/resources/resource_id_codec.h"
#include "calendar-store/resources/resources.h"
#include "tests/calendar-store/core_test_support.h"
#include "tests/calendar-store/stream_fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using fixtures::Bytes;
using test::At;

class ResourcesEvent : public ::testing::Test {
protected:
    // Each test starts with one event that has no resource.
    ResourcesEvent() {
        event = test::AddEvent(storage, At(2024, 5, 10, 9, 0), At(2024, 5, 10, 10, 0), "Budget");
    }
    // What the record holds in field ResourceID.
    Variant Stored() const { return storage.GetValue(event->RecordIndex(), 12); }
    // Returns a single identifier as a list of one, so that tests compare both forms alike.
    std::vector<std::string> Decoded() const {
        const Variant id = event->GetResourceID();
        if (!id.IsArray())
            return {id.ToString()};
        std::vector<std::string> names;
        for (const Variant& element : id.ArrayRef())
            names.push_back(element.ToString());
        return names;
    }

    test::FixedClock clock;
    // Declared after the clock, since it is built with a pointer to it.
    test::TestStorage storage{&clock};
    TSchedulerEvent* event = nullptr;
};

// The expected stored form of Anna and Boris, in that order. Its parts are 13 + 4 + 2 + 5 = 24
// bytes, the size tested below.
const std::string kBlobAB = Bytes()
                                .Raw({0x0C, 0x20, 0, 0, 0x18, 0, 0, 0, 1, 2, 2, 6, 4})
                                .Text("Anna")
                                .Raw({6, 5})
                                .Text("Boris")
                                .Str();

TEST_F(ResourcesEvent, SecondResourceTurnsTheValueIntoTheBlob) {
    event->ShareWithResource(Variant("Anna"));
    // One resource stays readable as plain text and does not make the event shared.
    EXPECT_EQ(Stored().StringRef(), "Anna");
    EXPECT_FALSE(event->GetShared());

    event->ShareWithResource(Variant("Boris"));
    ASSERT_EQ(Stored().StringRef().size(), 24u);
    EXPECT_EQ(Stored().StringRef(), kBlobAB);
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"Anna", "Boris"}));
    EXPECT_TRUE(event->GetShared());

    // A third resource is added at the end and keeps the order of the others.
    event->ShareWithResource(Variant("Clara"));
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"Anna", "Boris", "Clara"}));
}

TEST_F(ResourcesEvent, SharingAgainChangesNothing) {
    // Set before the handler is attached, so this change is not counted.
    event->SetResourceID(Variant::Array({Variant("Anna"), Variant("Boris")}));
    int modified = 0;
    storage.OnEventModified = [&modified](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) {
        ++modified;
    };
    event->ShareWithResource(Variant("Boris"));
    // Neither null nor an empty variant names a resource, so sharing with them is ignored like
    // sharing with one already held.
    event->ShareWithResource(Variant::Null());
    event->ShareWithResource(Variant());
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(Stored().StringRef(), kBlobAB);
}

TEST_F(ResourcesEvent, UnsharingKeepsTheOthersInOrder) {
    event->SetResourceID(Variant::Array({Variant("Anna"), Variant("Boris"), Variant("Clara")}));
    event->UnshareWithResource(Variant("Boris"));
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"Anna", "Clara"}));
    event->UnshareWithResource(Variant("Nobody")); // not held: nothing changes
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"Anna", "Clara"}));
    event->UnshareWithResource(Variant("Anna"));
    // With one resource left, the field goes back to the plain identifier.
    EXPECT_EQ(Stored().StringRef(), "Clara");
    // Asking a single-resource event to drop a resource it does not hold must not clear the field.
    event->UnshareWithResource(Variant("Someone"));
    EXPECT_EQ(Stored().StringRef(), "Clara");
    event->UnshareWithResource(Variant("Clara"));
    // Removing the last resource leaves null.
    EXPECT_TRUE(Stored().IsNull());
}

TEST_F(ResourcesEvent, IdentifiersCompareCaseSensitivelyAndNumbersByValue) {
    event->SetResourceID(Variant("Anna"));
    EXPECT_TRUE(event->IsSharedWithResource(Variant("Anna")));
    EXPECT_FALSE(event->IsSharedWithResource(Variant("anna")));
    // An array matches when one of its elements is held, even though "X" is not.
    EXPECT_TRUE(event->IsSharedWithResource(Variant::Array({Variant("X"), Variant("Anna")})));
    EXPECT_FALSE(event->IsSharedWithResource(Variant()));

    event->SetResourceID(Variant::Array({Variant(5), Variant(70000)}));
    // The integer width does not matter: an 8-bit 5 matches the stored 5.
    EXPECT_TRUE(event->IsSharedWithResource(Variant::Int8(5)));
    EXPECT_TRUE(event->IsSharedWithResource(Variant::Int64(70000)));
}

TEST_F(ResourcesEvent, ReplaceKeepsTheResourcesOfASharedEvent) {
    event->SetResourceID(Variant("Anna"));
    // With a single resource the new identifier takes the place of the old one.
    event->ReplaceResourceID(Variant("Clara"));
    EXPECT_EQ(Stored().StringRef(), "Clara");

    event->SetResourceID(Variant::Array({Variant("Anna"), Variant("Boris")}));
    // On a shared event the same call adds the identifier and keeps the others.
    event->ReplaceResourceID(Variant("Clara"));
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"Anna", "Boris", "Clara"}));
}

TEST_F(ResourcesEvent, ResourceItemsDecideViewsAndReadOnly) {
    auto& items = storage.Resources().Items();
    TSchedulerStorageResourceItem* anna = items.Add();
    anna->SetResourceID(Variant("Anna"));
    TSchedulerStorageResourceItem* boris = items.Add();
    boris->SetResourceID(Variant("Boris"));
    boris->SetReadOnly(true);

    // The second argument lets an event without a resource count for the item. A null item matches
    // regardless, as the call with false shows.
    EXPECT_TRUE(event->IsResourceEvent(anna, true));
    EXPECT_FALSE(event->IsResourceEvent(anna, false));
    EXPECT_TRUE(event->IsResourceEvent(nullptr, false));
    EXPECT_EQ(event->GetResourceItem(), nullptr);
    EXPECT_FALSE(event->IsSharedWithResource(anna));

    // Boris is shared first, although Anna comes first in the store, so the next checks can tell
    // the two orders apart.
    event->ShareWithResource(boris);
    event->ShareWithResource(anna);
    EXPECT_TRUE(event->IsResourceEvent(anna, false));
    EXPECT_EQ(event->GetResourceItem(), anna); // the store's order, not the event's
    // Boris is read-only, but the item found for the event is Anna, who is not. Once Anna is
    // unshared, Boris is found and the event becomes read-only.
    EXPECT_FALSE(event->ReadOnly());
    event->UnshareWithResource(anna);
    EXPECT_EQ(event->GetResourceItem(), boris);
    EXPECT_TRUE(event->ReadOnly());
    event->UnshareWithResource(anna); // no longer shared with it: nothing
    EXPECT_EQ(Stored().StringRef(), "Boris");
}

TEST(ResourceBlob, OnlyAWellFormedBlobIsDecoded) {
    struct Case {
        const char* name;
        std::string stored;
    };
    // Each of these values must come back as the same string, byte for byte. A real identifier may
    // happen to start like the blob, so a failed decode must not lose it.
    const std::vector<Case> plain = {
        {"short", "Anna"},
        {"marker without its length",
         Bytes().Raw({0x0C, 0x20, 0, 0, 0x0B, 0, 0, 0}).Text("Dora").Str()},
        {"tag outside the format", Bytes().Raw({0x0C, 0x20, 0, 0, 0x0B, 0, 0, 0, 1, 2, 7}).Str()},
        {"list cut short", Bytes().Raw({0x0C, 0x20, 0, 0, 0x0C, 0, 0, 0, 1, 2, 2, 6}).Str()},
        {"lying count",
         Bytes().Raw({0x0C, 0x20, 0, 0, 0x0D, 0, 0, 0, 1, 4, 0xFF, 0xFF, 0x7F}).Str()},
    };
    for (const Case& c : plain) {
        const Variant decoded = FieldValueToVariant(Variant(c.stored));
        ASSERT_TRUE(decoded.IsString()) << c.name;
        EXPECT_EQ(decoded.StringRef(), c.stored) << c.name;
    }
    EXPECT_TRUE(FieldValueToVariant(Variant(kBlobAB)).IsArray());
    for (const Variant& absent :
         {Variant(), Variant::Null(), Variant(""), Variant(std::u16string())})
        EXPECT_TRUE(IsAbsentResourceID(absent));
    // A space and the number 0 are real identifiers, not missing ones.
    EXPECT_FALSE(IsAbsentResourceID(Variant(" ")));
    EXPECT_FALSE(IsAbsentResourceID(Variant(0)));
    // Encoding reduces arrays to the simplest form: no elements give null, and one element gives
    // its plain value.
    EXPECT_TRUE(VariantToFieldValue(Variant::Array({})).IsNull());
    EXPECT_EQ(VariantToFieldValue(Variant::Array({Variant("X")})).StringRef(), "X");
}

TEST_F(ResourcesEvent, DamagedBlobInAStoredEventReadsAsAPlainIdentifier) {
    std::string damaged = kBlobAB;
    // "Anna" takes bytes 13 to 16, so byte 17 is the first one after it.
    damaged[17] = 7; // the second identifier's tag is outside the format
    storage.SetValue(event->RecordIndex(), 12, Variant(damaged));
    EXPECT_EQ(event->GetResourceID().StringRef(), damaged);
    EXPECT_FALSE(event->GetShared());
    // One bad byte makes the whole value a single identifier; Anna is not picked out of the part
    // before the damage.
    EXPECT_FALSE(event->IsSharedWithResource(Variant("Anna")));
}

} // namespace
} // namespace kelmo
