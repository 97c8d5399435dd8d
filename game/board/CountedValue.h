// CountedValue: a field that counts, across every live object, how many hold one chosen value, so
// that "does any piece move / any cell blast" is answered at once when none does.
#pragma once

// Reads and assigns like a T. `Tag` gives each use its own count; `kCounted` is the value counted.
template <typename Tag, typename T, T kCounted>
class CountedValue {
  static_assert(kCounted != T{}, "a field starts uncounted");

 public:
  CountedValue() = default;
  CountedValue(T v) : value_(v) { holders_ += v == kCounted; }
  CountedValue(const CountedValue& o) : CountedValue(o.value_) {}
  ~CountedValue() { holders_ -= value_ == kCounted; }
  CountedValue& operator=(T v) {
    holders_ += int(v == kCounted) - int(value_ == kCounted);
    value_ = v;
    return *this;
  }
  CountedValue& operator=(const CountedValue& o) { return *this = o.value_; }
  operator T() const { return value_; }

  // Live objects whose field holds kCounted; 0 means none does.
  static int holders() { return holders_; }

 private:
  T value_{};
  static inline int holders_ = 0;
};
