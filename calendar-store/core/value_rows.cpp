#include "calendar-store/core/value_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelmo {

TValueRows::TValueRows(TValueRows&& other) noexcept
    : payloads_(std::move(other.payloads_)), kinds_(std::move(other.kinds_)),
      width_(std::exchange(other.width_, 0)), rows_(std::exchange(other.rows_, 0)) {
    other.payloads_.clear();
    other.kinds_.clear();
}

TValueRows& TValueRows::operator=(TValueRows&& other) noexcept {
    if (this != &other) {
        Clear();
        payloads_ = std::move(other.payloads_);
        kinds_ = std::move(other.kinds_);
        width_ = std::exchange(other.width_, 0);
        rows_ = std::exchange(other.rows_, 0);
        other.payloads_.clear();
        other.kinds_.clear();
    }
    return *this;
}

void TValueRows::ReleaseRange(std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to; ++at)
        Release(at);
}

void TValueRows::Resize(int rows) {
    const std::size_t size = static_cast<std::size_t>(std::max(rows, 0)) * width_;
    if (size < kinds_.size())
        ReleaseRange(size, kinds_.size());
    payloads_.resize(size);
    kinds_.resize(size, VarType::Null);
    rows_ = std::max(rows, 0);
}

void TValueRows::Reserve(int rows) {
    const std::size_t size = static_cast<std::size_t>(std::max(rows, 0)) * width_;
    payloads_.reserve(size);
    kinds_.reserve(size);
}

void TValueRows::Widen(int reservedRows) {
    const std::size_t width = width_ + 1;
    const std::size_t room = static_cast<std::size_t>(std::max(rows_, reservedRows)) * width;
    std::vector<Variant::Data> payloads;
    std::vector<VarType> kinds;
    payloads.reserve(room);
    kinds.reserve(room);
    payloads.resize(static_cast<std::size_t>(rows_) * width);
    kinds.resize(static_cast<std::size_t>(rows_) * width, VarType::Null);
    // The blocks change hands whole: no reference is taken or given.
    for (int row = 0; row < rows_; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * width_;
        const std::size_t to = static_cast<std::size_t>(row) * width;
        std::memcpy(payloads.data() + to, payloads_.data() + from, width_ * sizeof(Variant::Data));
        std::memcpy(kinds.data() + to, kinds_.data() + from, width_ * sizeof(VarType));
    }
    payloads_.swap(payloads);
    kinds_.swap(kinds);
    width_ = width;
}

void TValueRows::NullSlot(int slot) {
    for (int row = 0; row < rows_; ++row) {
        const std::size_t at = At(row, slot);
        Release(at);
        kinds_[at] = VarType::Null;
        payloads_[at].i = 0;
    }
}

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
            std::memmove(payloads_.data() + to, payloads_.data() + from,
                         width_ * sizeof(Variant::Data));
            std::memmove(kinds_.data() + to, kinds_.data() + from, width_ * sizeof(VarType));
        }
    }
    payloads_.resize(At(kept, 0));
    kinds_.resize(At(kept, 0));
    rows_ = kept;
}

void TValueRows::Clear() {
    ReleaseRange(0, kinds_.size());
    std::vector<Variant::Data>().swap(payloads_);
    std::vector<VarType>().swap(kinds_);
    width_ = 0;
    rows_ = 0;
}

} // namespace kelmo
