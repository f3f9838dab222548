#pragma once
// A field that a copy does not inherit: copies (Instantiate) start from the
// default value. For per-instance state such as a random stream's seed or
// "this renderer owns its material".

namespace zorvik {

template <class T>
struct ResetOnCopy {
    T value{};
    ResetOnCopy() = default;
    ResetOnCopy(const T& v) : value(v) {}
    ResetOnCopy(const ResetOnCopy&) {}
    ResetOnCopy& operator=(const ResetOnCopy&) {
        value = T{};
        return *this;
    }
    ResetOnCopy& operator=(const T& v) {
        value = v;
        return *this;
    }
    operator const T&() const { return value; }
};

}  // namespace zorvik
