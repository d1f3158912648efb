/*
 * Holds an INI-style file as its raw lines, line ends included, after an optional leading stream,
 * so that a save writes untouched lines back byte for byte. Reads look up a section through an
 * index built on demand and then scan its lines for the key. Writes edit the lines, extend or drop
 * the index, and end in changed(), which saves at once or, between beginUpdate and endUpdate,
 * leaves the save to the outermost endUpdate.
 */
#include "platform/files/profile_file.h"

#include "platform/files/section_names.h"
#include "platform/files/whole_file.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace kelmo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A line without its end: the LF and the CRs before it, or the CR that ends
// the file. No value holds a CR (see oneLine), so CRs that an older writer
// doubled belong to the end too.
std::string_view content(std::string_view line) {
    // The LF has to go first, as the CRs stand before it: "a=1\r\r\n" becomes "a=1".
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name of a section line "[name]", or false for any other line.
bool sectionName(std::string_view line, std::string_view& name) {
    const std::string_view text = trim(content(line));
    if (text.empty() || text.front() != '[')
        return false;
    const std::string_view inner = text.substr(1);
    // Without a closing bracket find gives npos and substr takes the rest, so "[Main" is the
    // section "Main"; text after the bracket is ignored. The name is a view into the line and
    // lasts only while that line is unchanged.
    name = trim(inner.substr(0, inner.find(']')));
    return true;
}

// The key and raw value of a "key=value" line; comments and other lines are none.
bool keyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view text = trim(content(line));
    const std::size_t equals = text.find('=');
    // An empty text has no '=', so front() is reached only when there is a character. The first
    // '=' divides the line: "a=b=c" is the key "a" with the value "b=c".
    if (equals == std::string_view::npos || text.front() == ';' || text.front() == '[')
        return false;
    key = trim(text.substr(0, equals));
    value = text.substr(equals + 1);
    return true;
}

std::string readValue(std::string_view raw) {
    std::string_view value = trim(raw);
    // One matching pair of quotes is dropped after trimming, so blanks inside the quotes survive.
    // The size check keeps a lone quote as the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// A line break inside a name or value would split it over two lines of the file, so each CR and LF
// becomes a blank.
std::string oneLine(std::string_view text) {
    std::string result(text);
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return result;
}

// Completes the end of the file's last line before a line is added after it:
// a CR there already ends the line for the reader.
void terminate(std::string& line) {
    if (line.ends_with('\n'))
        return;
    if (!line.ends_with('\r'))
        line.push_back('\r');
    line.push_back('\n');
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path, LeadingStreamLength streamLength)
    : path_(std::move(path)) {
    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(path_);
    } catch (const FileError&) {
        // A file that exists but could not be read must not be replaced by the empty content held
        // here, so save refuses from now on. When readWholeFile returns no bytes without throwing,
        // the object starts empty and can be saved.
        unreadable_ = true;
    }
    if (bytes)
        parse(*bytes, streamLength);
}

ProfileFile::ProfileFile(std::filesystem::path path, std::string_view bytes,
                         const LeadingStreamLength& streamLength)
    : path_(std::move(path)) {
    parse(bytes, streamLength);
}

void ProfileFile::parse(std::string_view view, const LeadingStreamLength& streamLength) {
    // The reported length is cut to the size of the data; without a function there is no stream
    // and parsing starts at the first byte.
    const std::size_t streamSize = streamLength ? std::min(streamLength(view), view.size()) : 0;
    stream_.assign(view.substr(0, streamSize));
    view.remove_prefix(streamSize);
    while (!view.empty()) {
        const std::size_t end = view.find('\n');
        // Each line keeps its LF, and a last line without one takes whatever remains.
        const std::size_t length = end == std::string_view::npos ? view.size() : end + 1;
        lines_.emplace_back(view.substr(0, length));
        view.remove_prefix(length);
    }
}

ProfileFile::~ProfileFile() {
    // Changes are still pending here when an update was left open or an earlier save failed. This
    // last attempt drops a ProfileWriteError, because an exception must not leave a destructor.
    if (pending_) {
        try {
            save();
        } catch (const ProfileWriteError&) {
        }
    }
}

const std::unordered_map<std::string, std::size_t>& ProfileFile::sectionLines() const {
    if (!sectionLines_) {
        sectionLines_.emplace();
        std::string_view name;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // try_emplace leaves an existing entry alone, so of several sections with the same
            // folded name the first one counts.
            if (sectionName(lines_[i], name))
                sectionLines_->try_emplace(foldedSectionName(name), i);
        }
    }
    return *sectionLines_;
}

// A section added at the end moves no other line, so an existing index can simply take it in.
// Without an index there is nothing to do, as the next lookup builds it from the lines.
void ProfileFile::noteNewSection(std::size_t line) {
    std::string_view name;
    if (sectionLines_ && sectionName(lines_[line], name))
        sectionLines_->try_emplace(foldedSectionName(name), line);
}

std::ptrdiff_t ProfileFile::findSection(std::string_view section) const {
    const auto& sections = sectionLines();
    const auto found = sections.find(foldedSectionName(section));
    return found == sections.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

// Gives the index one past the section's last line: the next section line, or the number of lines
// for the last section.
std::size_t ProfileFile::sectionEnd(std::size_t sectionLine) const {
    std::string_view name;
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !sectionName(lines_[i], name))
        ++i;
    return i;
}

std::ptrdiff_t ProfileFile::findKey(std::size_t sectionLine, std::string_view key) const {
    std::string_view name, value;
    const std::size_t end = sectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        // The first matching key wins, and readSectionValues keeps the first as well, so both ways
        // of reading agree.
        if (keyLine(lines_[i], name, value) && sameSectionName(name, key))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::ptrdiff_t ProfileFile::findValue(std::string_view section, std::string_view key) const {
    const std::ptrdiff_t s = findSection(section);
    return s < 0 ? -1 : findKey(static_cast<std::size_t>(s), key);
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    // The default stands in for a missing key only; a key with nothing after its '=' reads as an
    // empty string.
    const std::ptrdiff_t k = findValue(section, key);
    if (k < 0)
        return std::string(defaultValue);
    std::string_view name, value;
    keyLine(lines_[static_cast<std::size_t>(k)], name, value);
    return readValue(value);
}

// Accepts a sign, then an optional "$" or "0x" for base 16, then digits to the end: "-$1F" gives
// -31 and "0x10" gives 16. A missing key, "12a" or a number outside int gives the default.
int ProfileFile::readInteger(std::string_view section, std::string_view key,
                             int defaultValue) const {
    const std::string text = readString(section, key, "");
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    if (digits.starts_with('$')) {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    // from_chars would take a minus sign itself, so "--5" and "$-5" are turned away here, along
    // with a sign or prefix that has nothing after it.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return defaultValue;
    long long value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return defaultValue;
    // The sign is applied in the wider type before the range check, so -2147483648 is accepted
    // although 2147483648 does not fit an int.
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

bool ProfileFile::sectionExists(std::string_view section) const {
    return findSection(section) >= 0;
}

bool ProfileFile::valueExists(std::string_view section, std::string_view key) const {
    return findValue(section, key) >= 0;
}

std::vector<std::string> ProfileFile::readSections() const {
    std::vector<std::string> names;
    std::string_view name;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // A repeated section is listed once, at its first line, because findSection answers only
        // that line.
        if (sectionName(lines_[i], name) && findSection(name) == static_cast<std::ptrdiff_t>(i))
            names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> ProfileFile::readSection(std::string_view section) const {
    std::vector<std::string> keys;
    for (auto& [key, value] : readSectionValues(section))
        keys.push_back(std::move(key));
    return keys;
}

std::vector<std::pair<std::string, std::string>>
ProfileFile::readSectionValues(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    const std::ptrdiff_t s = findSection(section);
    if (s < 0)
        return values;
    std::string_view key, value;
    const std::size_t end = sectionEnd(static_cast<std::size_t>(s));
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < end; ++i) {
        if (!keyLine(lines_[i], key, value))
            continue;
        const bool known = std::any_of(values.begin(), values.end(), [&](const auto& kv) {
            return sameSectionName(kv.first, key);
        });
        if (!known)
            values.emplace_back(std::string(key), readValue(value));
    }
    return values;
}

// A missing section is appended together with the key, an existing key has its line replaced in
// place, and a new key is inserted into its section. Each way ends in changed(), even when the
// value is the same as before.
void ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string keyText = oneLine(trim(key));
    const std::string line = keyText + "=" + oneLine(value);
    std::ptrdiff_t s = findSection(section);
    if (s < 0) {
        // A new section starts on a line of its own, also right after a stream.
        if (!lines_.empty())
            terminate(lines_.back());
        else if (!stream_.empty() && stream_.back() != '\n')
            lines_.emplace_back(kLineEnd);
        lines_.push_back(
            std::string("[").append(oneLine(trim(section))).append("]").append(kLineEnd));
        // This has to come before the key line is added, while the section line is still the last
        // one.
        noteNewSection(lines_.size() - 1);
        lines_.push_back(line + std::string(kLineEnd));
    } else if (const std::ptrdiff_t k = findKey(static_cast<std::size_t>(s), key); k >= 0) {
        std::string& old = lines_[static_cast<std::size_t>(k)];
        std::string_view oldKey, oldValue;
        keyLine(old, oldKey, oldValue);
        // The line's own end is saved before the line is overwritten, and the key keeps its
        // spelling in the file: " Name = x\n" set to "y" becomes "Name=y\n".
        const std::string lineEnd(old.substr(content(old).size()));
        old = std::string(oldKey) + "=" + oneLine(value) + lineEnd;
    } else {
        // A new key goes after the section's last line that is not blank.
        std::size_t at = sectionEnd(static_cast<std::size_t>(s));
        // Blank lines that part this section from the next stay below the new key. The loop stops
        // right after the section line, so at - 1 is at worst that line itself.
        while (at > static_cast<std::size_t>(s) + 1 && trim(content(lines_[at - 1])).empty())
            --at;
        // When the file ends without a line end, the new key would otherwise run on in the same
        // line.
        terminate(lines_[at - 1]);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                      line + std::string(kLineEnd));
        // The insertion moved the lines after it down by one, so the stored section positions no
        // longer hold.
        sectionLines_.reset();
    }
    changed();
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void ProfileFile::deleteKey(std::string_view section, std::string_view key) {
    const std::ptrdiff_t k = findValue(section, key);
    // A missing key changes nothing and causes no save.
    if (k < 0)
        return;
    lines_.erase(lines_.begin() + k);
    sectionLines_.reset();
    changed();
}

void ProfileFile::eraseSection(std::string_view section) {
    const std::ptrdiff_t s = findSection(section);
    if (s < 0)
        return;
    const std::size_t end = sectionEnd(static_cast<std::size_t>(s));
    // The section line goes with everything up to the next section, comments and blank lines
    // included.
    lines_.erase(lines_.begin() + s, lines_.begin() + static_cast<std::ptrdiff_t>(end));
    sectionLines_.reset();
    changed();
}

void ProfileFile::beginUpdate() {
    ++updateDepth_;
}

// Updates nest: only the call that brings the depth back to 0 saves, and only when something
// changed. A call without a matching beginUpdate does nothing. The save can throw
// ProfileWriteError to the caller.
void ProfileFile::endUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_)
        save();
}

void ProfileFile::changed() {
    // Set before saving, so that a failed save leaves the change pending for a later attempt.
    pending_ = true;
    if (updateDepth_ == 0)
        save();
}

void ProfileFile::save() {
    const std::string message =
        "Unable to write to " + toCodePage(QString::fromStdString(path_.string()));
    if (unreadable_)
        throw ProfileWriteError(message);
    try {
        WholeFileWriter file(path_);
        // The stream goes first and the lines follow with the ends they hold, so nothing is added
        // between them.
        file.write(stream_);
        for (const std::string& line : lines_)
            file.write(line);
        file.commit();
    } catch (const FileError&) {
        throw ProfileWriteError(message);
    }
    // Reached only after the commit succeeded.
    pending_ = false;
}

} // namespace kelmo
