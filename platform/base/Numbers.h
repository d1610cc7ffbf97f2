#pragma once
// Numbers read and written in the C locale whatever the process locale is
// (std::from_chars / std::to_chars; setlocale is never called).
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform::base {

// atoi-like: leading blanks, optional sign, digits up to the first other byte;
// no digits gives 0; out of range saturates at INT_MIN/INT_MAX.
PLATFORM_API int ReadInt(std::string_view text);
PLATFORM_API long long ReadInt64(std::string_view text);
// atof-like: leading blanks, optional sign, decimal (with '.') or exponent form;
// nothing readable gives 0.0.
PLATFORM_API double ReadDouble(std::string_view text);

// Fixed notation with `decimals` digits after '.', as "%.Nf" would write it in the C locale.
PLATFORM_API std::string WriteFixed(double value, int decimals);
// "%.2f": money amounts.
inline std::string WriteMoney(double value) { return WriteFixed(value, 2); }
// "%i"
PLATFORM_API std::string WriteInt(long long value);

}  // namespace platform::base
