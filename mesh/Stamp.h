// Change stamps: values handed out once each, so that data derived from an
// object can be kept while the object's stamp stays the same.
#pragma once

#include <cstdint>

namespace polyfold {

// A value no earlier call returned (never 0); safe from any thread.
std::uint64_t newStamp();

// A stamp held by an object: fresh at construction and at renew(), kept by
// copies (they hold the same data); a moved-from holder gets a fresh one,
// since its data went to the target.
class ChangeStamp {
public:
    ChangeStamp() : value_(newStamp()) {}
    ChangeStamp(const ChangeStamp&) = default;
    ChangeStamp& operator=(const ChangeStamp&) = default;
    ChangeStamp(ChangeStamp&& other) noexcept : value_(other.value_) { other.renew(); }
    ChangeStamp& operator=(ChangeStamp&& other) noexcept
    {
        value_ = other.value_;
        other.renew();
        return *this;
    }

    std::uint64_t value() const { return value_; }
    void renew() { value_ = newStamp(); }

private:
    std::uint64_t value_;
};

} // namespace polyfold
