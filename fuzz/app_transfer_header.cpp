// The transfer header as a peer may send it: any bytes, in pieces of any size.
// The first byte chooses the piece size; the rest are the bytes on the wire.
#include "shared-app/transfer/transfer_header.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view wire(reinterpret_cast<const char*>(data + 1), size - 1);

    kelmo::TransferHeader whole;
    const std::size_t length = kelmo::parseTransferHeader(wire, whole);
    check(length == 0 || (length >= kelmo::kTransferHeaderFixedSize &&
                          length <= kelmo::kTransferHeaderMaxSize && length <= wire.size()));

    kelmo::TransferHeaderReader reader;
    std::size_t taken = 0;
    for (std::size_t at = 0; at < wire.size(); at += piece) {
        taken += reader.feed(wire.substr(at, piece));
    }
    check(reader.complete() == (length != 0));
    if (length == 0) {
        check(taken == wire.size());
        return 0;
    }
    check(taken == length && reader.header() == whole);

    // What is parsed goes back on the wire as the same header.
    if (whole.Name.size() < 255) {
        kelmo::TransferHeader again;
        const std::string bytes = whole.toBytes();
        check(kelmo::parseTransferHeader(bytes, again) == bytes.size() && again == whole);
    }
    return 0;
}
