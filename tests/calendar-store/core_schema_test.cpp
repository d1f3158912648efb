/*
 * Checks the store's columns and the record table beneath them. A new store starts with 17
 * standard fields and custom fields are appended behind them, so a field's index is also its
 * column in the table that DataController() returns. The first tests add, retype, rename, copy and
 * remove fields and watch the indexes close up. The later ones write through fields or straight
 * into the table and check that record IDs, nulls and neighbouring values survive. Each test
 * builds its own store, and those that write values create the records first.
 */
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Counts notices, so a test can tell one change from two or from none. The store is handed a bare
// pointer, so a listener that dies before the store has to be removed first.
struct CountingListener : ISchedulerStorageListener {
    int changed = 0;
    int removed = 0;
    void StorageChanged(TCustomSchedulerStorage*) override { ++changed; }
    void StorageRemoved(TCustomSchedulerStorage*) override { ++removed; }
};

// Expected type by field index, so the order matters: entry 13 is the DateTime of StartField() and
// entry 16 the Integer of ActualStartField().
const char* const kStandardTypes[] = {"String",   "Integer", "DateTime", "Integer",  "String",
                                      "String",   "Integer", "Integer",  "Integer",  "Variant",
                                      "DateTime", "Integer", "Variant",  "DateTime", "Integer",
                                      "Integer",  "Integer"};

TEST(CoreSchema, NewStoreHasTheSeventeenNamelessStandardFields) {
    TSchedulerStorage storage;
    ASSERT_EQ(storage.GetFieldCount(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(storage.GetField(i)->Index(), i);
        EXPECT_EQ(storage.GetField(i)->Name(), "");
        EXPECT_EQ(storage.GetField(i)->GetValueType(), kStandardTypes[i]) << i;
    }
    EXPECT_EQ(storage.StartField()->Index(), 13);
    EXPECT_EQ(storage.ActualStartField()->Index(), 16);
    // With empty names a lookup by name has nothing to match; the standard fields are reached by
    // index or through accessors such as StartField().
    EXPECT_EQ(storage.GetFieldByName("Caption"), nullptr);
    EXPECT_EQ(storage.CustomFields().Count(), 0);
}

TEST(CoreSchema, ProgramFieldsMakeThirtyColumnsInStreamOrder) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    ASSERT_EQ(storage.GetFieldCount(), 30);
    ASSERT_EQ(storage.CustomFields().Count(), 13);
    const std::string classes = "SIDISSIIIVDIVDIIISSSSSSSSSISSS";
    for (int i = 0; i < 30; ++i) {
        const TValueTypeClass* type = storage.DataController().GetItemValueType(i);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->caption[0], classes[i]) << i;
    }
    for (int i = 0; i < 13; ++i) {
        // Custom fields follow the order of ProgramCustomFields() behind the standard ones, so the
        // last, item 12, has index 29.
        EXPECT_EQ(storage.CustomFields().Items(i)->Index(), 17 + i);
        EXPECT_EQ(storage.CustomFields().Items(i)->Name(), ProgramCustomFields()[i].name);
    }
    // Lookup by name ignores case, while a rename that differs only in case still counts as a
    // change (see RenamingToTheSameTextSignalsNoChange).
    EXPECT_EQ(storage.GetFieldByName("iconindex"), storage.CustomFields().Items(9));
    EXPECT_EQ(storage.GetFieldByName("ICONINDEX")->GetValueType(), "Integer");
    EXPECT_EQ(storage.GetFieldByName("NoSuchField"), nullptr);
}

TEST(CoreSchema, ChangingTheValueTypeNullsEveryRecord) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    TSchedulerStorageField* field = storage.CustomFields().ItemByName("FEditTo");
    auto& table = storage.DataController();
    table.SetRecordCount(3);
    for (int r = 0; r < 3; ++r)
        field->SetValue(r, Variant("x@y"));
    EXPECT_EQ(field->GetValue(1).StringRef(), "x@y");
    // A new type clears the column in all records instead of converting the texts. The field
    // itself stays where it was, at 17 + 2 = 19.
    field->SetValueType("Integer");
    EXPECT_EQ(field->Index(), 19);
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(field->GetValue(r).IsNull());
    // An unknown type name raises nothing but leaves the field without a type. A value written to
    // it afterwards is dropped, so the 5 below reads back as null.
    field->SetValueType("NoSuchType");
    EXPECT_EQ(field->GetValueType(), "");
    EXPECT_EQ(field->GetValueTypeClass(), nullptr);
    field->SetValue(0, Variant(5));
    EXPECT_TRUE(field->GetValue(0).IsNull());
}

TEST(CoreSchema, RemovingAndAddingAFieldAgainMovesItToTheEnd) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    auto& fields = storage.CustomFields();

    // IDD is the last field, so deleting and adding it again gives index 29 both times. The move
    // to the end shows only with FcbEmail below, which starts in front of other fields.
    fields.Delete(fields.ItemByName("IDD")->CollectionIndex());
    EXPECT_EQ(storage.GetFieldCount(), 29);
    fields.Add()->SetName("IDD");
    EXPECT_EQ(fields.ItemByName("IDD")->Index(), 29);

    // Every field behind the removed one moves down by one: FEditTo from 19 to 18, IDD from 29 to
    // 28. An index kept across a deletion would therefore name another column.
    fields.Delete(fields.ItemByName("FcbEmail")->CollectionIndex());
    EXPECT_EQ(fields.ItemByName("FEditTo")->Index(), 18);
    EXPECT_EQ(fields.ItemByName("IDD")->Index(), 28);
    fields.Add()->SetName("FcbEmail");
    EXPECT_EQ(fields.ItemByName("FcbEmail")->Index(), 29);
    for (int i = 0; i < storage.GetFieldCount(); ++i)
        EXPECT_EQ(storage.GetField(i)->Index(), i);
}

TEST(CoreSchema, RemovingAFieldDropsItsColumnAndValues) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    auto& table = storage.DataController();
    table.SetRecordCount(1);
    // Both fields get a value in the same record, so a removal that took the wrong column or
    // failed to shift the rest would show up as a wrong or missing "bcc".
    storage.CustomFields().ItemByName("FEditCc")->SetValue(0, Variant("cc"));
    storage.CustomFields().ItemByName("FEditBcc")->SetValue(0, Variant("bcc"));
    storage.CustomFields().Delete(storage.CustomFields().ItemByName("FEditCc")->CollectionIndex());
    EXPECT_EQ(table.GetItemCount(), 29);
    EXPECT_EQ(storage.CustomFields().ItemByName("FEditBcc")->GetValue(0).StringRef(), "bcc");
}

TEST(CoreSchema, RenamingToTheSameTextSignalsNoChange) {
    TSchedulerStorage storage;
    CountingListener listener;
    storage.AddListener(&listener);
    TSchedulerStorageField* field = storage.CustomFields().Add();
    // Adding the field may signal changes of its own; starting again from zero makes the counts
    // below those of the renames alone.
    listener.changed = 0;
    field->SetName("Owner");
    EXPECT_EQ(listener.changed, 1);
    field->SetName("Owner");
    EXPECT_EQ(listener.changed, 1);
    field->SetName("owner"); // case-sensitive: a change
    EXPECT_EQ(listener.changed, 2);
    // Locals are destroyed in reverse order, so the listener dies before the store and must be
    // taken off its list first.
    storage.RemoveListener(&listener);
}

TEST(CoreSchema, CustomFieldsAssignRecreatesNamesAndTypes) {
    TSchedulerStorage source, target;
    DeclareProgramCustomFields(source);
    // A field only the target has must vanish: 17 + 13 = 30 fields are expected, and a surviving
    // "Old" would make 31.
    target.CustomFields().Add()->SetName("Old");
    target.SetFields(source.CustomFields());
    ASSERT_EQ(target.GetFieldCount(), 30);
    EXPECT_EQ(target.GetFieldByName("Old"), nullptr);
    EXPECT_EQ(target.GetFieldByName("IconIndex")->GetValueType(), "Integer");
    EXPECT_EQ(target.GetFieldByName("IDD")->Index(), 29);
}

TEST(CoreRecordTable, IdCounterRestartsWhenEmpty) {
    TSchedulerStorage storage;
    auto& table = storage.DataController();
    EXPECT_EQ(table.NextRecordID(), 1);
    table.SetRecordCount(5);
    EXPECT_EQ(table.GetRecordID(4).RawInteger(), 5);
    EXPECT_EQ(table.NextRecordID(), 6);
    // The five records have IDs 1 to 5. Removing positions 0 and 2 leaves IDs 2, 4 and 5, so
    // position 1 now holds ID 4. The next record gets 6, since IDs freed by a deletion are not
    // handed out again while records remain.
    table.DeleteRecords({0, 2});
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.GetRecordID(1).RawInteger(), 4);
    EXPECT_EQ(table.AppendRecord(), 3);
    EXPECT_EQ(table.GetRecordID(3).RawInteger(), 6);
    table.SetRecordCount(0);
    EXPECT_EQ(table.NextRecordID(), 1);
    EXPECT_THROW(table.GetRecordID(-1), std::out_of_range);
}

TEST(CoreRecordTable, VariantColumnsKeepEmptyOtherColumnsMakeItNull) {
    TSchedulerStorage storage;
    auto& table = storage.DataController();
    table.SetRecordCount(1);
    const int resource = storage.ResourceIDField()->Index();
    const int caption = storage.CaptionField()->Index();
    // A column of type Variant tells Empty from Null and keeps both as given. The String column
    // turns Empty into Null, yet an empty text is a value and not null.
    table.SetValue(0, resource, Variant());
    EXPECT_TRUE(table.GetValue(0, resource).IsEmpty());
    table.SetValue(0, caption, Variant());
    EXPECT_TRUE(table.IsNull(0, caption));
    table.SetValue(0, caption, Variant(""));
    EXPECT_FALSE(table.IsNull(0, caption));
    table.SetValue(0, resource, Variant::Null());
    EXPECT_TRUE(table.IsNull(0, resource));
}

// Columns take room in the records only once they hold a value; filling one
// late, dropping one and emptying the table must keep every other value.
TEST(CoreRecordTable, ColumnsFilledLateRemovedOrEmptiedKeepTheOtherValues) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    auto& table = storage.DataController();
    const int caption = storage.CaptionField()->Index();
    const int start = storage.StartField()->Index();
    TSchedulerStorageField* cc = storage.CustomFields().ItemByName("FEditCc");
    TSchedulerStorageField* to = storage.CustomFields().ItemByName("FEditTo");
    table.SetRecordCount(3);
    for (int r = 0; r < 3; ++r)
        table.SetValue(r, caption, Variant("c" + std::to_string(r)));
    // Only record 2 gets a start, and below only record 1 gets a cc, so each of these columns
    // receives its first value after the captions are in place. The other records must read null
    // there, not a neighbour's value.
    table.SetValue(2, start, Variant::Date(45002));
    cc->SetValue(1, Variant("cc1"));
    table.AppendRecord();
    table.SetValue(3, start, Variant::Date(45003));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(table.GetValue(r, caption).StringRef(), "c" + std::to_string(r));
        EXPECT_EQ(table.IsNull(r, start), r != 2) << r;
        EXPECT_EQ(cc->GetValue(r).IsNull(), r != 1) << r;
    }
    EXPECT_TRUE(table.IsNull(3, caption));
    EXPECT_EQ(table.GetValue(3, start).RawDouble(), 45003);

    // The dropped column's values are gone; a column filled after it reads
    // null wherever it was not given a value.
    storage.CustomFields().Delete(cc->CollectionIndex());
    to->SetValue(0, Variant("to0"));
    EXPECT_EQ(to->GetValue(0).StringRef(), "to0");
    for (int r = 1; r < 4; ++r)
        EXPECT_TRUE(to->GetValue(r).IsNull()) << r;
    EXPECT_EQ(table.GetValue(1, caption).StringRef(), "c1");

    table.SetValue(1, caption, Variant::Null());
    EXPECT_TRUE(table.IsNull(1, caption));
    // With all records gone, new ones must not show anything the old ones held, and a column used
    // before must accept values again.
    table.DeleteRecords({0, 1, 2, 3});
    table.SetRecordCount(2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(table.IsNull(r, caption));
        EXPECT_TRUE(to->GetValue(r).IsNull());
    }
    to->SetValue(1, Variant("again"));
    EXPECT_EQ(to->GetValue(1).StringRef(), "again");
    EXPECT_TRUE(table.IsNull(1, start));
}

// Deleting records closes up the others with their own values (texts,
// arrays, numbers) and IDs; a record added afterwards reads null, whatever
// the deleted records held.
TEST(CoreRecordTable, DeletedRecordsLeaveTheOthersTheirValues) {
    // First, last, scattered and leading records; the final list is unsorted and names record 3
    // twice, which must remove it once. There records 0, 2 and 4 stay, with IDs 1, 3 and 5.
    const std::vector<std::vector<int>> deletions = {{0}, {4}, {1, 3}, {0, 1, 2}, {3, 1, 3}};
    for (const auto& doomed : deletions) {
        TSchedulerStorage storage;
        auto& table = storage.DataController();
        const int caption = storage.CaptionField()->Index();
        const int resource = storage.ResourceIDField()->Index();
        const int start = storage.StartField()->Index();
        table.SetRecordCount(5);
        for (int r = 0; r < 5; ++r) {
            table.SetValue(r, caption, Variant("caption " + std::to_string(r)));
            table.SetValue(r, resource, Variant::Array({Variant(r), Variant("room")}));
            table.SetValue(r, start, Variant::Date(45000 + r));
        }
        table.DeleteRecords(doomed);
        std::vector<int> kept;
        for (int r = 0; r < 5; ++r) {
            if (std::find(doomed.begin(), doomed.end(), r) == doomed.end())
                kept.push_back(r);
        }
        ASSERT_EQ(table.RecordCount(), static_cast<int>(kept.size()));
        for (int i = 0; i < table.RecordCount(); ++i) {
            const int r = kept[i];
            EXPECT_EQ(table.GetRecordID(i).RawInteger(), r + 1);
            EXPECT_EQ(table.GetValue(i, caption).StringView(), "caption " + std::to_string(r));
            const Variant resources = table.GetValue(i, resource);
            ASSERT_TRUE(resources.IsArray());
            EXPECT_EQ(resources.ArrayRef()[0].RawInteger(), r);
            EXPECT_EQ(table.GetValue(i, start).RawDouble(), 45000 + r);
        }
        // The added record may take room that a deleted one used, so the text, array and number
        // columns are all checked for leftovers.
        const int added = table.AppendRecord();
        EXPECT_TRUE(table.IsNull(added, caption));
        EXPECT_TRUE(table.IsNull(added, resource));
        EXPECT_TRUE(table.IsNull(added, start));
    }
}

} // namespace
} // namespace kelmo
