// The values of a record table, row by row with a fixed number of slots per
// row. A value is kept as a variant's two parts apart: its 8-byte payload
// with the payloads of its row, and its 1-byte kind with the kinds of its
// row. That takes 9 bytes a value instead of a variant's 16 with its padding:
// a calendar holds millions of values, and the memory a load touches first is
// most of what a small load costs. The rows hold one reference to each text
// or array block of their values.
#pragma once

#include "calendar-store/core/variant.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace kelmo {

class TValueRows {
public:
    TValueRows() = default;
    TValueRows(TValueRows&& other) noexcept;
    TValueRows& operator=(TValueRows&& other) noexcept;
    TValueRows(const TValueRows&) = delete;
    TValueRows& operator=(const TValueRows&) = delete;
    ~TValueRows() { Clear(); }

    Variant Get(int row, int slot) const {
        const std::size_t at = At(row, slot);
        Variant value;
        value.data_ = payloads_[at];
        value.type_ = kinds_[at];
        value.Retain();
        return value;
    }
    bool IsNull(int row, int slot) const { return kinds_[At(row, slot)] == VarType::Null; }
    // Takes the value over; the one it replaces is released.
    void Set(int row, int slot, Variant&& value) {
        const std::size_t at = At(row, slot);
        Release(at);
        payloads_[at] = value.data_;
        kinds_[at] = value.type_;
        value.type_ = VarType::Empty;
        value.data_.i = 0;
    }

    // The values of one row, to be filled while it is null throughout since
    // it was added: nothing to release (a load fills millions of them). Its
    // place moves when the rows grow or widen.
    class TNewRow {
    public:
        void Fill(int slot, Variant&& value) {
            payloads_[slot] = value.data_;
            kinds_[slot] = value.type_;
            value.type_ = VarType::Empty;
        }

    private:
        friend class TValueRows;
        TNewRow(Variant::Data* payloads, VarType* kinds) : payloads_(payloads), kinds_(kinds) {}
        Variant::Data* payloads_;
        VarType* kinds_;
    };
    TNewRow NewRow(int row) {
        const std::size_t at = At(row, 0);
        return TNewRow(payloads_.get() + at, kinds_.get() + at);
    }

    // Rows added are null throughout; rows dropped release their values.
    void AppendNullRow() {
        if (static_cast<std::size_t>(rows_) == room_)
            Reallocate(std::max<std::size_t>(2 * room_, 16), width_);
        NullRow(rows_++);
    }
    void Resize(int rows);
    // Room for this many rows at the present width, so that rows added up
    // to there are not moved.
    void Reserve(int rows);
    // Every row gets one more slot, null, at the end; the rows are made
    // with room for this many of them.
    void Widen(int reservedRows);
    // The slot is null in every row.
    void NullSlot(int slot);
    // Drops the rows marked in doomed (one mark per row); the others close
    // up in their order.
    void EraseRows(const std::vector<char>& doomed);
    // No rows, no slots, no memory.
    void Clear();

private:
    std::size_t At(int row, int slot) const {
        return static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(slot);
    }
    void Release(std::size_t at) {
        if (Variant::HoldsBlock(kinds_[at])) {
            Variant gone;
            gone.data_ = payloads_[at];
            gone.type_ = kinds_[at];
            kinds_[at] = VarType::Null;
        }
    }
    void ReleaseRange(std::size_t from, std::size_t to);
    void NullRow(int row) {
        const std::size_t at = At(row, 0);
        std::fill_n(payloads_.get() + at, width_, Variant::Data{0});
        std::fill_n(kinds_.get() + at, width_, VarType::Null);
    }
    // Moves the rows into room for this many rows of this width (not less
    // than they take); the slots added are null.
    void Reallocate(std::size_t room, std::size_t width);

    // Room for room_ rows: the values past the rows in use are no values.
    std::unique_ptr<Variant::Data[]> payloads_;
    std::unique_ptr<VarType[]> kinds_;
    std::size_t room_ = 0;
    std::size_t width_ = 0;
    int rows_ = 0;
};

} // namespace kelmo
