#pragma once
// What one connection of the file transfer knows about its file. It lives in
// the connection's data slot from the moment the connection is taken until
// it is released; releasing it closes the file, and a received file that was
// not complete is thrown away with it, leaving the old file as it was.
#include "platform/files/whole_file.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "shared-app/transfer/transfer_header.h"

#include <QFile>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

// The largest piece of a file read and sent at a time. The receiver takes
// what the network splits or joins, as much as waits, straight into the
// place the file's bytes gather in, so its pieces need not match the
// sender's.
constexpr std::int64_t kTransferBufferSize = 64 * 1024;

// The programs exchange calendar files, and no calendar they keep comes
// near this: 64 MiB hold a quarter of a million events with their notes,
// decades of a busy office's group calendar. A larger announced size is
// refused before any byte is taken.
constexpr std::int64_t kLargestReceivedFile = 64 * 1024 * 1024;

struct TMySocketData {
    // 0 waiting for a header; else the Command of the accepted header:
    // kSendMeTheFile while sending, kTheFileFollows while receiving.
    std::int32_t State = 0;
    // The file being sent (Source) or received (Target); a received file is
    // written beside the old one and renamed over it once complete.
    std::unique_ptr<QFile> Source;
    std::unique_ptr<WholeFileWriter> Target;
    // Receiving: the file's bytes so far, in room reserved for the header's
    // Size (which the largest received file bounds) and filled only as bytes
    // arrive; they are written to Target as they arrive. Once whole, they are
    // loaded as a calendar before the file replaces the old one.
    std::string Content;
    std::int64_t Size = 0; // the header's Size, or the length of the file sent
    std::int64_t Done = 0; // bytes received or sent so far
    // Sending: the bytes at the start of Buffer read from the file after
    // Done, which the connection has not taken yet.
    std::int64_t Unsent = 0;
    // Receiving: the header was accepted. Sending: the answer header was sent.
    bool HeaderDone = false;
    // The whole file arrived, loaded as a calendar and replaced the old one:
    // what it loaded.
    std::unique_ptr<TransitCalendarFile> Calendar;
    std::string FileName;
    // A queued request, sent by the first write event of the connection.
    std::string Request;
    TransferHeaderReader Header;
    // The header's bytes as they arrive, a piece of the file sent, and what a
    // peer sends after its request.
    std::vector<char> Buffer = std::vector<char>(std::size_t(kTransferBufferSize));
    // When the connection was taken, which its deadline counts from.
    std::chrono::milliseconds Started{0};
    // Bytes that went either way, headers included, and how many had gone
    // at the times of the progress checks within the last check window.
    std::int64_t Moved = 0;
    struct Progress {
        std::chrono::milliseconds time;
        std::int64_t moved;
    };
    std::deque<Progress> Checked;
};

} // namespace kelmo
