// One text handed out to many holders without touching its block for each:
// the holds are taken in bulk beforehand, and those not handed out are given
// back at the end. A load hands the same few texts to hundreds of thousands
// of records, whose blocks would otherwise be reached for every one of them.
#pragma once

#include "calendar-store/core/variant.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class SharedText {
public:
    SharedText() = default;
    ~SharedText() { Reset(); }
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;

    // Hands out this text from now on (the holds left of the last go back).
    void Reset(Variant text = Variant()) {
        if (spare_ != 0)
            text_.data_.shared->refs -= spare_;
        spare_ = 0;
        text_ = std::move(text);
    }
    const Variant& Text() const { return text_; }

    // Another holder of the text.
    Variant Hand() {
        if (!Variant::HoldsBlock(text_.type_))
            return text_;
        if (spare_ == 0) {
            text_.data_.shared->refs += kBulk;
            spare_ = kBulk;
        }
        --spare_;
        Variant holder;
        holder.type_ = text_.type_;
        holder.data_ = text_.data_;
        return holder;
    }

private:
    static constexpr std::uint32_t kBulk = 1u << 16;
    Variant text_;
    std::uint32_t spare_ = 0;
};

} // namespace kelmo
