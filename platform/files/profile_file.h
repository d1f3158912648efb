#pragma once
// Settings, label and calendar files are Windows profile (INI) files, and the
// programs rely on the behaviour of the Windows profile routines:
// - section and key names compare ignoring case (section_names.h);
// - sections and keys stay in the order in which they were first written, and
//   every line the file already holds keeps its bytes;
// - new lines end with CR LF; text is 8-bit, never converted;
// - a missing key gives the caller's default;
// - a calendar file starts with a binary calendar stream, and the sections
//   live only after it: the stream's bytes are never read as text or changed;
// - nothing is deleted unless asked;
// - a write that cannot be made raises "Unable to write to <file>".
// Each write replaces the whole file atomically (see whole_file.h); inside
// beginUpdate/endUpdate the writes are collected and the file is written once.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

// The length of the binary stream at the start of a file's bytes, 0 when the
// file does not start with one. The calendar stream reader provides it.
using LeadingStreamLength = std::function<std::size_t(std::string_view fileBytes)>;

class ProfileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProfileFile {
public:
    // Reads the file now; a missing or unreadable file reads as empty (an
    // unreadable one then refuses every write, so its content is never lost).
    explicit ProfileFile(std::filesystem::path path, LeadingStreamLength streamLength = {});
    // Starts from these bytes instead of the file's: the next write replaces
    // the file with them and the changes, so a file composed in memory (a
    // calendar stream and its sections) reaches the disk in one write.
    ProfileFile(std::filesystem::path path, std::string_view bytes,
                const LeadingStreamLength& streamLength);
    // Writes collected in an update that an exception left open are written
    // here; an error then is not reported, since one is already on its way.
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Values are read without the blanks around them and without one pair of
    // enclosing quotes, as the Windows routines read them.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> readSections() const;
    std::vector<std::string> readSection(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>>
    readSectionValues(std::string_view section) const;

    // Line breaks cannot be held by one line of the file; they are written as blanks.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void deleteKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);

    void beginUpdate();
    // The outermost endUpdate writes the collected changes; throws ProfileWriteError.
    void endUpdate();

private:
    void parse(std::string_view bytes, const LeadingStreamLength& streamLength);
    std::ptrdiff_t findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t sectionLine) const;
    std::ptrdiff_t findKey(std::size_t sectionLine, std::string_view key) const;
    // The line of the key in the section; -1 when either is missing.
    std::ptrdiff_t findValue(std::string_view section, std::string_view key) const;
    // The line of the first section of each folded name, made when first
    // needed: a file of thousands of sections (a label file) is read and
    // written in time that grows with its lines.
    const std::unordered_map<std::string, std::size_t>& sectionLines() const;
    void noteNewSection(std::size_t line);
    void changed();
    void save();

    std::filesystem::path path_;
    std::string stream_;             // leading binary bytes, kept as they are
    std::vector<std::string> lines_; // the text after them, each with its line end
    // Kept while lines are only appended; dropped when lines move.
    mutable std::optional<std::unordered_map<std::string, std::size_t>> sectionLines_;
    bool unreadable_ = false;
    int updateDepth_ = 0;
    bool pending_ = false;
};

} // namespace kelmo
