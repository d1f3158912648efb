// The attachment text of an event and the record of the files the user chose
// to send to whom.
#include "platform/mail/attachment_field.h"
#include "platform/mail/attachment_record.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelmo {
namespace {

TEST(MailAttachments, TheFieldSplitsAtStarsAndAlwaysEnds) {
    using Paths = std::vector<std::string>;
    const std::vector<std::pair<std::string, Paths>> cases{
        {"", {}},
        {"/a*", {"/a"}},
        {"/a*/b c*", {"/a", "/b c"}},
        {"/a*/b", {"/a", "/b"}}, // a remainder without its "*" is a last path
        {"**/a***", {"/a"}},     // empty pieces are skipped
        {"*", {}},
    };
    for (const auto& [field, paths] : cases) {
        EXPECT_EQ(splitAttachmentField(field), paths) << field;
        EXPECT_EQ(splitAttachmentField(joinAttachmentField(paths)), paths) << field;
    }
    EXPECT_EQ(joinAttachmentField({"/a", "/b"}), "/a*/b*");
    EXPECT_EQ(joinAttachmentField({}), "");
}

TEST(MailAttachments, ARecordedPathIsAllowedOnlyForItsRecipients) {
    QTemporaryDir dir;
    // "sub" does not exist yet, so the record has to create the directory itself, and the mode
    // checked at the end is the one it chose.
    const AttachmentRecord record(std::filesystem::path(dir.path().toStdString()) / "sub" / "r");
    const QString key = AttachmentRecord::recipientsKey("B@x.test, a@x.test", "", "c@x.test,");
    // Case, order, field, empty entries and repeats don't count: both calls come down to a, b and
    // c at x.test, so moving a recipient between fields keeps the permission.
    EXPECT_EQ(key, AttachmentRecord::recipientsKey("a@x.test", "c@x.test", "b@x.test,a@x.test"));
    EXPECT_NE(key, AttachmentRecord::recipientsKey("a@x.test", "", ""));
    EXPECT_FALSE(record.allows("/tmp/f", key)) << "no record allows nothing";

    record.allow({"/tmp/f", "/tmp/g"}, key);
    EXPECT_TRUE(record.allows("/tmp/f", key));
    EXPECT_TRUE(record.allows("/tmp/g", key));
    EXPECT_FALSE(record.allows("/tmp/f", AttachmentRecord::recipientsKey("a@x.test", "", "")));
    EXPECT_FALSE(record.allows("/tmp/h", key));
    EXPECT_THROW(record.allow({"/tmp/f\nx"}, key), std::runtime_error);

    struct stat status {};
    ASSERT_EQ(::stat(record.file().c_str(), &status), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits to compare.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(record.file().parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

} // namespace
} // namespace kelmo
