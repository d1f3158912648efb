/*
 * Moves and releases the values of a record table, held as two parallel arrays addressed by one
 * index. Growing, widening and closing up move payloads and kinds as raw bytes, so the references
 * they stand for move along uncounted; a value that is dropped goes through Release instead. The
 * index depends on width_, so the old width must stay in place until the old rows have been read
 * or released.
 */
#include "calendar-store/core/value_rows.h"

#include <cstring>
#include <utility>

namespace kelmo {

TValueRows::TValueRows(TValueRows&& other) noexcept
    : payloads_(std::move(other.payloads_)), kinds_(std::move(other.kinds_)),
      room_(std::exchange(other.room_, 0)), width_(std::exchange(other.width_, 0)),
      rows_(std::exchange(other.rows_, 0)) {
}

TValueRows& TValueRows::operator=(TValueRows&& other) noexcept {
    if (this != &other) {
        // Freeing the arrays drops no references, so the old values are released first.
        Clear();
        payloads_ = std::move(other.payloads_);
        kinds_ = std::move(other.kinds_);
        room_ = std::exchange(other.room_, 0);
        width_ = std::exchange(other.width_, 0);
        rows_ = std::exchange(other.rows_, 0);
    }
    return *this;
}

void TValueRows::ReleaseRange(std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to; ++at)
        Release(at);
}

void TValueRows::Reallocate(std::size_t room, std::size_t width) {
    room = std::max(room, static_cast<std::size_t>(rows_));
    // Both arrays are made before any member changes: if either allocation throws, the table is as
    // it was.
    auto payloads = std::make_unique_for_overwrite<Variant::Data[]>(room * width);
    auto kinds = std::make_unique_for_overwrite<VarType[]>(room * width);
    // The blocks change hands whole: no reference is taken or given.
    for (int row = 0; row < rows_; ++row) {
        // At still counts with the old width_: going from 3 to 4 slots, row 2 moves from index 6
        // to 8, and index 11 becomes null.
        const std::size_t from = At(row, 0);
        const std::size_t to = static_cast<std::size_t>(row) * width;
        std::memcpy(payloads.get() + to, payloads_.get() + from, width_ * sizeof(Variant::Data));
        std::memcpy(kinds.get() + to, kinds_.get() + from, width_ * sizeof(VarType));
        std::fill_n(payloads.get() + to + width_, width - width_, Variant::Data{0});
        std::fill_n(kinds.get() + to + width_, width - width_, VarType::Null);
    }
    payloads_ = std::move(payloads);
    kinds_ = std::move(kinds);
    room_ = room;
    width_ = width;
}

void TValueRows::Resize(int rows) {
    rows = std::max(rows, 0);
    if (rows < rows_) {
        ReleaseRange(At(rows, 0), At(rows_, 0));
        rows_ = rows;
        return;
    }
    Reserve(rows);
    while (rows_ < rows)
        NullRow(rows_++);
}

void TValueRows::Reserve(int rows) {
    if (static_cast<std::size_t>(rows) > room_)
        Reallocate(static_cast<std::size_t>(rows), width_);
}

void TValueRows::Widen(int reservedRows) {
    Reallocate(static_cast<std::size_t>(std::max(reservedRows, 0)), width_ + 1);
}

void TValueRows::NullSlot(int slot) {
    for (int row = 0; row < rows_; ++row) {
        const std::size_t at = At(row, slot);
        Release(at);
        // Release resets the kind only where a block was held; numbers need it set here.
        kinds_[at] = VarType::Null;
        payloads_[at].i = 0;
    }
}

// With marks 0, 1, 0 row 1 is released and row 2 moves into its place; the stale bytes left behind
// lie past rows_ and are not released again.
void TValueRows::EraseRows(const std::vector<char>& doomed) {
    int kept = 0;
    for (int row = 0; row < rows_; ++row) {
        const std::size_t from = At(row, 0);
        if (doomed[row]) {
            ReleaseRange(from, from + width_);
            continue;
        }
        const std::size_t to = At(kept++, 0);
        if (to != from) {
            std::memmove(payloads_.get() + to, payloads_.get() + from,
                         width_ * sizeof(Variant::Data));
            std::memmove(kinds_.get() + to, kinds_.get() + from, width_ * sizeof(VarType));
        }
    }
    rows_ = kept;
}

void TValueRows::Clear() {
    ReleaseRange(0, At(rows_, 0));
    payloads_.reset();
    kinds_.reset();
    room_ = 0;
    width_ = 0;
    rows_ = 0;
}

} // namespace kelmo
