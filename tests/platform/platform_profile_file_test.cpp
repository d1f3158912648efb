/*
 * Checks a reader and writer of INI files down to the byte. The tests put bytes into a file,
 * change it through ProfileFile and compare the bytes on disk or read them with a fresh
 * ProfileFile. A change reaches the disk at once unless beginUpdate holds it back until the
 * matching endUpdate. For a file that begins with a binary stream, a function passed to the
 * constructor tells how long that stream is, and sections are looked for after it.
 */
#include "platform/files/profile_file.h"
#include "platform/text/code_page.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using kelmo::ProfileFile;
using kelmo::ProfileWriteError;

namespace {

class ProfileFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart; what an earlier run left
        // under the same name is cleared first.
        folder_ = fs::temp_directory_path() /
                  ("kelmo_profile_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = folder_ / "kelmoUserV.ini";
    }
    void TearDown() override {
        // Emptying a folder needs write permission on it, so the owner's rights are given back
        // before the removal.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    // Binary mode keeps the line ends as given, and the stream is closed at the end of the
    // statement, so the file is complete when put returns.
    void put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string bytes() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder_;
    fs::path path_;
};

// A settings file as the Windows routines leave it after the windows of the
// program saved their sections.
const std::string kWindowsSettings = "[MyName]\r\n"
                                     "is=Reception\r\n"
                                     "[WorkRange]\r\n"
                                     "Sunday=No\r\n"
                                     "Monday=Yes\r\n"
                                     "WorkStart=8:00:00\r\n"
                                     "[Backup]\r\n"
                                     "Auto=Yes\r\n"
                                     "AutoRun=20\r\n"
                                     "Folder=C:\\Kelmo\\BACKUP\r\n";

TEST_F(ProfileFileTest, ReadsWindowsFileIgnoringCaseWithDefaults) {
    put(kWindowsSettings);
    const ProfileFile ini(path_);
    EXPECT_EQ(ini.readString("myname", "IS", ""), "Reception");
    EXPECT_EQ(ini.readString("WORKRANGE", "workstart", ""), "8:00:00");
    EXPECT_EQ(ini.readString("Backup", "Folder", ""), "C:\\Kelmo\\BACKUP");
    // Remove is not in the file, so the default comes back.
    EXPECT_EQ(ini.readString("Backup", "Remove", "7"), "7");
    EXPECT_EQ(ini.readString("ReminderSound", "Sound", "Yes"), "Yes");
    EXPECT_EQ(ini.readInteger("Backup", "AutoRun", 0), 20);
    // Auto holds Yes, which is no number, so the default is returned and not zero.
    EXPECT_EQ(ini.readInteger("Backup", "Auto", -1), -1);
    // Names come back in the order and spelling of the file, though lookups ignore case.
    EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"MyName", "WorkRange", "Backup"}));
    EXPECT_EQ(ini.readSection("workrange"),
              (std::vector<std::string>{"Sunday", "Monday", "WorkStart"}));
    EXPECT_TRUE(ini.valueExists("BACKUP", "autorun"));
    EXPECT_FALSE(ini.valueExists("Backup", "Remove"));
}

// Opening a file that does not exist is no error; each read gives its default.
TEST_F(ProfileFileTest, MissingFileReadsAsEmpty) {
    const ProfileFile ini(folder_ / "absent.ini");
    EXPECT_TRUE(ini.readSections().empty());
    EXPECT_EQ(ini.readString("MyName", "is", ""), "");
    EXPECT_EQ(ini.readInteger("Backup", "AutoRun", 20), 20);
}

TEST_F(ProfileFileTest, ReadsValuesAsWindowsDoes) {
    put("[Labels]\n"                // a line end without CR
        "  Color = clWindow  \r\n"  // blanks around key and value
        "Quoted=\"  spaced  \"\r\n" // one pair of quotes taken off
        "Single='x'\r\n"
        "Half=\"open\r\n"
        ";Comment=not a key\r\n"
        "Empty=\r\n"
        "Color=second one is not read\r\n"
        "Last=no line end");
    const ProfileFile ini(path_);
    // Color stands there twice and the first line wins. The blanks around the key and the value
    // are taken off.
    EXPECT_EQ(ini.readString("labels", "color", ""), "clWindow");
    EXPECT_EQ(ini.readString("Labels", "Quoted", ""), "  spaced  ");
    EXPECT_EQ(ini.readString("Labels", "Single", ""), "x");
    // A quote without its partner is part of the value and stays.
    EXPECT_EQ(ini.readString("Labels", "Half", ""), "\"open");
    EXPECT_EQ(ini.readString("Labels", ";Comment", "none"), "none");
    // A key with nothing after the equals sign has an empty value; the default is for keys that
    // are missing.
    EXPECT_EQ(ini.readString("Labels", "Empty", "default"), "");
    EXPECT_EQ(ini.readString("Labels", "Last", ""), "no line end");
}

// The whole text must be a number: 12abc gives the default, not 12. The prefixes $ and 0x mark
// hexadecimal, so $1F is 16 + 15 = 31. 2147483647 is the largest int, and one more gives the
// default.
TEST_F(ProfileFileTest, IntegersAsTheSettingsReaderTakesThem) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"20", 20},         {"-5", -5},    {"$1F", 31}, {"0x10", 16}, {"+3", 3},
        {"", 99},           {"12abc", 99}, {"abc", 99}, {"--1", 99},  {"2147483647", 2147483647},
        {"2147483648", 99}, {"0x", 99}};
    for (const Case& c : cases) {
        put(std::string("[S]\r\nK=") + c.text + "\r\n");
        EXPECT_EQ(ProfileFile(path_).readInteger("S", "K", 99), c.expected) << c.text;
    }
}

TEST_F(ProfileFileTest, WritesSectionsAndKeysInOrderOfFirstWriting) {
    {
        ProfileFile ini(path_);
        ini.writeString("Backup", "Auto", "Yes");
        ini.writeInteger("Backup", "AutoRun", 20);
        ini.writeString("WorkRange", "Sunday", "No");
        ini.writeString("BACKUP", "folder", "D:\\B"); // the existing section, new key
        ini.writeString("backup", "AUTO", "No");      // the existing key keeps its place
    }
    // Names keep the spelling of their first writing: Auto stays although AUTO was written later,
    // and folder stays in lower case. A new key goes to the end of its section, not to the end of
    // the file.
    EXPECT_EQ(bytes(), "[Backup]\r\n"
                       "Auto=No\r\n"
                       "AutoRun=20\r\n"
                       "folder=D:\\B\r\n"
                       "[WorkRange]\r\n"
                       "Sunday=No\r\n");
}

TEST_F(ProfileFileTest, KeepsEveryOtherByteOfTheFile) {
    const std::string original = "; written by hand\n"
                                 "[A]\n"
                                 "x = 1\n"
                                 "free text line\n"
                                 "\r\n"
                                 "[B]\r\n"
                                 "y=2";
    put(original);
    {
        ProfileFile ini(path_);
        // The new key goes after the last line of the section that is not blank, so z=3 stands
        // before the empty line. It ends in CR LF even among lines that end in LF alone.
        ini.writeString("a", "z", "3");
        // The last line has no line end; it must get one first, or both keys would run together as
        // y=2w=4.
        ini.writeString("B", "w", "4");
        // A changed key is written as key=value without the old blanks, but keeps its spelling x
        // and the LF of its line.
        ini.writeString("a", "X", "5");
    }
    EXPECT_EQ(bytes(), "; written by hand\n"
                       "[A]\n"
                       "x=5\n"
                       "free text line\n"
                       "z=3\r\n"
                       "\r\n"
                       "[B]\r\n"
                       "y=2\r\n"
                       "w=4\r\n");
}

// The reader takes a CR at the end of the file as the end of the last line; a
// writer that adds lines after it must too, or the value gains the CR.
TEST_F(ProfileFileTest, LastLineEndingInALoneCRKeepsItsValue) {
    struct Case {
        const char* name;
        std::string file;
        std::string written;
        const char* valueOfK;
    };
    const std::vector<Case> cases = {
        {"key line", "[S]\r\nK=V\r", "[S]\r\nK=V\r\nNew=1\r\n[T]\r\nX=2\r\n", "V"},
        {"section line", "[S]\r", "[S]\r\nNew=1\r\n[T]\r\nX=2\r\n", "none"},
        {"section line without its bracket", "[S\r", "[S\r\nNew=1\r\n[T]\r\nX=2\r\n", "none"},
        {"CR CR LF left by an older writer", "[S]\r\nK=V\r\r\n",
         "[S]\r\nK=V\r\r\nNew=1\r\n[T]\r\nX=2\r\n", "V"},
    };
    for (const Case& c : cases) {
        put(c.file);
        {
            ProfileFile ini(path_);
            // The first write adds a line to the last section, the second a whole section, so both
            // ways of going on after the unfinished line are tried.
            ini.writeString("S", "New", "1");
            ini.writeString("T", "X", "2");
        }
        EXPECT_EQ(bytes(), c.written) << c.name;
        const ProfileFile ini(path_);
        // With CR CR LF the extra CR stays in the file but does not belong to the value, which
        // reads as V.
        EXPECT_EQ(ini.readString("S", "K", "none"), c.valueOfK) << c.name;
        EXPECT_EQ(ini.readString("S", "New", ""), "1") << c.name;
    }
}

TEST_F(ProfileFileTest, DeletesOnlyWhenAsked) {
    put(kWindowsSettings);
    {
        ProfileFile ini(path_);
        // The section is first changed and then erased, so nothing of the new value may be left in
        // the file.
        ini.writeString("MyName", "is", "Front desk");
        ini.deleteKey("workrange", "MONDAY");
        ini.eraseSection("myname");
        // Deleting a key or a section that is not there changes nothing and raises no error.
        ini.deleteKey("Absent", "key");
        ini.eraseSection("Absent");
    }
    EXPECT_EQ(bytes(), "[WorkRange]\r\n"
                       "Sunday=No\r\n"
                       "WorkStart=8:00:00\r\n"
                       "[Backup]\r\n"
                       "Auto=Yes\r\n"
                       "AutoRun=20\r\n"
                       "Folder=C:\\Kelmo\\BACKUP\r\n");
}

TEST_F(ProfileFileTest, LineBreaksInValuesCannotStartNewLines) {
    {
        ProfileFile ini(path_);
        ini.writeString("Res\r\n[Evil]", "Visible", "Yes\r\nRt=W");
    }
    // CR and LF each become a blank, so the pair leaves two. Without this the value would add a
    // key Rt of its own.
    EXPECT_EQ(bytes(), "[Res  [Evil]]\r\nVisible=Yes  Rt=W\r\n");
    const ProfileFile ini(path_);
    // Reading ends the name at the first closing bracket, so it is one shorter than the name
    // written.
    EXPECT_EQ(ini.readSections(), std::vector<std::string>{"Res  [Evil"});
}

TEST_F(ProfileFileTest, NamesCompareIgnoringCaseInTheCodePage) {
    put("[\xC4rger]\r\nName=\xC9mile\r\n"); // "Ärger", "Émile" in Windows-1252
    ProfileFile ini(path_);
    // E4 is the lower case of C4 in Windows-1252, which a comparison of ASCII letters alone would
    // miss. The value comes back with its bytes unchanged.
    EXPECT_EQ(ini.readString("\xE4RGER", "NAME", ""), "\xC9mile");
    ini.writeString("\xE4rger", "name", "x");
    // The write must find the existing section; a count of two would mean that it added another
    // under the lower-case name.
    EXPECT_EQ(ini.readSections().size(), 1u);
}

// After every kind of change, reads find what a fresh reading of the written
// file finds: lines that move, sections that go, a second section of the
// same name that comes forward.
TEST_F(ProfileFileTest, ReadsAfterEveryChangeMatchTheWrittenFile) {
    put("[A]\r\nk=1\r\n[b]\r\nk=2\r\n[B]\r\nk=shadowed\r\n[C]\r\nk=3\r\n");
    ProfileFile ini(path_);
    // The order matters: D is made before a second key goes into it, and b is erased while B still
    // stands behind it. The last steps then write after lines have moved.
    const std::vector<std::function<void()>> changes = {
        [&] { ini.writeString("a", "new", "x"); }, [&] { ini.writeString("D", "k", "4"); },
        [&] { ini.deleteKey("A", "k"); },          [&] { ini.eraseSection("b"); },
        [&] { ini.writeString("d", "k2", "5"); },  [&] { ini.writeString("E", "k", "6"); },
        [&] { ini.writeString("c", "k", "7"); },
    };
    for (std::size_t step = 0; step < changes.size(); ++step) {
        changes[step]();
        // Read anew from disk in each step, so it knows nothing of what ini keeps in memory.
        const ProfileFile written(path_);
        ASSERT_EQ(ini.readSections(), written.readSections()) << step;
        for (const std::string& section : written.readSections()) {
            for (const char* key : {"k", "new", "k2"})
                EXPECT_EQ(ini.readString(section, key, "-"), written.readString(section, key, "-"))
                    << step << " [" << section << "] " << key;
        }
    }
    // Erasing b took the first section of that name with k=2; the second one, hidden until then,
    // is found now.
    EXPECT_EQ(ini.readString("B", "k", ""), "shadowed");
}

// The calendar stream: binary bytes that hold, among other things, what looks
// like a section line and a key, and that does not end with a line end.
const std::string kStream =
    std::string("TSchedulerStorage\0\x01\x1E\r\n[Fake]\r\nVisible=No\0", 41) +
    std::string("\xFF\xFE\x00\x80", 4);

// Returns the 45 bytes of kStream, 41 and 4, if the file begins with them. Zero means that there
// is no stream and the sections begin at the first byte. The lengths are given when kStream is
// made, because it holds NUL bytes that would end a plain C string early.
std::size_t streamLength(std::string_view bytes) {
    return bytes.starts_with(kStream) ? kStream.size() : 0;
}

TEST_F(ProfileFileTest, SectionsGoAfterALeadingStreamOnALineOfTheirOwn) {
    put(kStream);
    {
        ProfileFile ini(path_, streamLength);
        // The line [Fake] lies inside the stream and must not be taken for a section.
        EXPECT_TRUE(ini.readSections().empty());
        ini.beginUpdate();
        ini.writeInteger("ResourcesView", "ResourcesPerPage", 2);
        ini.writeString("EventPresence", "Events", "Yes");
        ini.writeString("Reception", "Visible", "Yes");
        ini.endUpdate();
    }
    // The stream does not end with a line end, so one is put between it and the first section,
    // once and not for each section.
    EXPECT_EQ(bytes(), kStream + "\r\n[ResourcesView]\r\nResourcesPerPage=2\r\n"
                                 "[EventPresence]\r\nEvents=Yes\r\n"
                                 "[Reception]\r\nVisible=Yes\r\n");
    ProfileFile ini(path_, streamLength);
    EXPECT_EQ(ini.readSections(),
              (std::vector<std::string>{"ResourcesView", "EventPresence", "Reception"}));
    EXPECT_FALSE(ini.sectionExists("Fake"));
    ini.writeString("Reception", "Visible", "No");
    // A later change rewrites the file with the stream byte for byte as it was.
    EXPECT_TRUE(bytes().starts_with(kStream));
    EXPECT_EQ(ProfileFile(path_, streamLength).readString("reception", "visible", ""), "No");
}

TEST_F(ProfileFileTest, ReadsSectionsThatFollowTheStreamDirectly) {
    // No line end separates the two here: the section line begins right at the length that
    // streamLength returns.
    put(kStream + "[Reception]\r\nVisible=Yes\r\n");
    const ProfileFile ini(path_, streamLength);
    EXPECT_EQ(ini.readSections(), std::vector<std::string>{"Reception"});
    EXPECT_EQ(ini.readString("Reception", "Visible", ""), "Yes");
}

TEST_F(ProfileFileTest, UnwritableFileReportsAndKeepsTheOldFile) {
    // The constructor accepts a path in a folder that does not exist; the error comes with the
    // first write and names the full path.
    ProfileFile missingFolder(folder_ / "no such folder" / "labels.ini");
    try {
        missingFolder.writeString("Red", "Color", "255");
        FAIL() << "no error";
    } catch (const ProfileWriteError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + (folder_ / "no such folder" / "labels.ini").string());
    }

    put(kWindowsSettings);
    // The folder stays writable, and on POSIX systems a rename over a file does not look at that
    // file's own permissions. A writer that replaces the file has to notice the read-only mode
    // itself.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ProfileFile readOnly(path_);
    EXPECT_THROW(readOnly.writeString("MyName", "is", "x"), ProfileWriteError);
    EXPECT_EQ(bytes(), kWindowsSettings);
    // One entry in the folder is the settings file itself, so the failed write left nothing beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(ProfileFileTest, UpdateBracketWritesOnceAtTheEnd) {
    ProfileFile ini(path_);
    ini.beginUpdate();
    // Brackets nest: the first endUpdate closes the inner one and writes nothing, the second
    // writes the file.
    ini.beginUpdate();
    ini.writeString("A", "k", "v");
    ini.endUpdate();
    EXPECT_FALSE(fs::exists(path_));
    ini.endUpdate();
    EXPECT_EQ(bytes(), "[A]\r\nk=v\r\n");
}

TEST_F(ProfileFileTest, ReplacedFileKeepsItsPermissions) {
    put(kWindowsSettings);
    // Reading and writing for the owner alone; a new file put in place of the old one would
    // otherwise get default permissions and might be readable by others.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    ProfileFile(path_).writeString("MyName", "is", "x");
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
