#pragma once
// Every file the programs write is replaced whole: the bytes go to a
// temporary file beside it, every write is checked, the data is flushed and
// synced to the disk, and only then is the temporary renamed over the old
// file and the folder synced. A failure at any step, or a write that is never
// committed, leaves the old file as it was.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One replacement of a file, written in as many pieces as the writer likes.
// While it is open its temporary file is locked, so that the clean-up at the
// start of another program never takes it for one left behind.
class WholeFileWriter {
public:
    // Opens the temporary beside the target. Throws FileError naming the step
    // and the system's reason; a file without any write permission bit counts
    // as read-only and is not replaced. The new file keeps the old one's mode,
    // or takes the given one, which a file of secrets needs from its first
    // byte on.
    explicit WholeFileWriter(std::filesystem::path target,
                             std::optional<unsigned> mode = std::nullopt);
    // A writer that was not committed removes its temporary.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Bytes written so far.
    std::int64_t size() const { return size_; }

    // Small pieces are gathered and written in larger ones. Throws FileError
    // when not every byte could be written (a full disk).
    void write(std::string_view bytes);
    // Flushes the written bytes and syncs them to the disk, which a commit
    // without later writes then need not wait for again. It may run on
    // another thread while no other call runs. Throws FileError; the bytes
    // are then thrown away.
    void sync();
    // Puts the written bytes, synced, in place of the target. Throws
    // FileError; the old file then stays as it was. Nothing can be written
    // afterwards.
    void commit();
    // Throws the bytes away; the old file stays as it was.
    void discard();

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    // Written bytes are sent on to the disk in steps of this size while the
    // writer goes on, so that the sync at the end waits for the last step
    // alone.
    static constexpr std::int64_t kWritebackStep = 1024 * 1024;

    void flush();
    void writeOut(std::string_view bytes);
    void startWriteback();
    [[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t writtenOut_ = 0;    // bytes handed to the system
    std::int64_t writebackFrom_ = 0; // the first of them not yet sent to the disk
    std::string buffer_;
    bool synced_ = false;
};

// The file's bytes, or nullopt when it does not exist. Throws FileError when
// it exists but cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Replaces the file by the bytes in one WholeFileWriter. Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes from the folder the temporaries of writers that ended without
// committing or discarding (a program killed during a save or a download);
// those of writers still at work are locked and stay. Answers the names
// removed. Other files are never touched.
std::vector<std::string> removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace kelmo
