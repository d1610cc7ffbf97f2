/*
 * Expands printf-style text against a typed argument list, refusing a conversion that does not
 * match its argument. FormatChecked sends the format through Run twice: the first pass has no
 * output and only checks, the second writes. Each accepted conversion is parsed into a Spec;
 * numbers are printed by snprintf from a format rebuilt out of it, and strings are padded by hand.
 * The caller's own format thus never reaches snprintf, and a refused one leaves the result empty,
 * not half written.
 */
#include "platform/base/Format.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace platform::base {
namespace {

// Widths and precisions beyond this are refused: a pack text must not make us
// allocate without bound.
constexpr long kMaxField = 4096;

// The C locale, used for each conversion without touching the process locale.
locale_t CLocale() {
  // Created once on first use and kept until the process ends.
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

enum class Length { None, Char, Short, Long, LongLong, Size };

// One parsed conversion. A width or precision of -1 means not given, which differs from 0: "%.0f"
// drops the decimals while "%f" prints six.
struct Spec {
  std::string flags;
  long width = -1;
  long precision = -1;
  Length length = Length::None;
  char conversion = 0;
};

// Returns false both for no digits and for a number over the limit. In the first case out is 0; in
// the second i still stands on a digit, which is how the precision code tells them apart.
bool ReadNumber(std::string_view f, std::size_t& i, long& out) {
  long v = 0;
  bool any = false;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    v = v * 10 + (f[i] - '0');
    // Tested after each digit, so v never exceeds 40969 and cannot overflow, however long the
    // digit run is.
    if (v > kMaxField) return false;
    ++i;
    any = true;
  }
  out = v;
  return any;
}

// Appends one formatted conversion through snprintf with a spec we built ourselves.
template <class T>
void Emit(std::string& out, const Spec& spec, const char* length, char conversion, T value) {
  // Flag 0, width 6, length "ll" and conversion x give "%06llx". T must be the type that length
  // and conversion name, as snprintf cannot check it.
  std::string f = "%" + spec.flags;
  if (spec.width >= 0) f += std::to_string(spec.width);
  if (spec.precision >= 0) f += "." + std::to_string(spec.precision);
  f += length;
  f += conversion;
  // uselocale changes this thread only. The old locale has to be put back before returning, or
  // later code on the thread would run in the C locale.
  locale_t old = uselocale(CLocale());
  // The first call only measures; the second writes into room made for exactly that length.
  int n = std::snprintf(nullptr, 0, f.c_str(), value);
  if (n > 0) {
    std::size_t at = out.size();
    // One byte more for the terminator snprintf writes, trimmed off again below.
    out.resize(at + std::size_t(n) + 1);
    std::snprintf(out.data() + at, std::size_t(n) + 1, f.c_str(), value);
    out.resize(at + std::size_t(n));
  }
  uselocale(old);
}

void EmitString(std::string& out, const Spec& spec, const FormatArg& a) {
  std::string_view s = a.s ? std::string_view(a.s, a.len) : std::string_view("(null)");
  // Precision and width count bytes, not characters. "%-6.3s" with "abcdef" gives "abc" and three
  // spaces.
  if (spec.precision >= 0 && std::size_t(spec.precision) < s.size()) s = s.substr(0, std::size_t(spec.precision));
  std::size_t pad = spec.width > long(s.size()) ? std::size_t(spec.width) - s.size() : 0;
  bool left = spec.flags.find('-') != std::string::npos;
  if (!left) out.append(pad, ' ');
  out.append(s);
  if (left) out.append(pad, ' ');
}

void EmitInt(std::string& out, Spec spec, long long v) {
  const char c = spec.conversion;
  bool isSigned = c == 'd' || c == 'i';
  if (c == 'c') {
    spec.precision = -1;
    // Goes through unsigned char so that a negative value prints as its byte. A zero byte is kept,
    // since Emit sizes the text by snprintf's count.
    Emit(out, spec, "", 'c', int(static_cast<unsigned char>(v)));
    return;
  }
  // Narrow as the 32-bit platform would ("%ld" is 32 bits there), then print wide.
  switch (spec.length) {
    // The same bits read differently by sign: 200 prints as -56 with "%hhd" and as 200 with
    // "%hhu".
    case Length::Char: v = isSigned ? static_cast<long long>(static_cast<signed char>(v)) : static_cast<unsigned char>(v); break;
    case Length::Short: v = isSigned ? static_cast<long long>(static_cast<short>(v)) : static_cast<unsigned short>(v); break;
    case Length::None:
    // With no modifier, 4294967295 prints as -1 for "%d", and -1 prints as 4294967295 for "%u".
    case Length::Long: v = isSigned ? static_cast<long long>(static_cast<std::int32_t>(v)) : static_cast<std::uint32_t>(v); break;
    case Length::Size: v = isSigned ? static_cast<long long>(static_cast<std::int32_t>(v)) : static_cast<std::uint32_t>(v); break;
    case Length::LongLong: break;
  }
  // The value has its final range by now, so one length modifier serves all sizes.
  if (isSigned) Emit(out, spec, "ll", c, v);
  else Emit(out, spec, "ll", c, static_cast<unsigned long long>(v));
}

// A null out makes this a dry run that takes the same decisions and prints nothing. False means
// the format is refused as a whole.
bool Run(std::string* out, std::string_view f, std::span<const FormatArg> args) {
  std::size_t next = 0;
  // Hands out arguments strictly in order and only when the kind matches, so an integer offered to
  // "%f" or a missing argument ends the run.
  auto take = [&](FormatArg::Kind kind) -> const FormatArg* {
    if (next >= args.size() || args[next].kind != kind) return nullptr;
    return &args[next++];
  };
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] != '%') {
      std::size_t j = f.find('%', i);
      if (j == std::string_view::npos) j = f.size();
      if (out) out->append(f.substr(i, j - i));
      i = j;
      continue;
    }
    ++i;
    if (i < f.size() && f[i] == '%') {
      if (out) *out += '%';
      ++i;
      continue;
    }
    Spec spec;
    // strchr also finds the terminator, so a zero byte in the format needs its own test. Repeated
    // flags are dropped, which keeps the rebuilt format short.
    while (i < f.size() && std::strchr("-+ #0", f[i]) && f[i] != '\0') {
      if (spec.flags.find(f[i]) == std::string::npos) spec.flags += f[i];
      ++i;
    }
    if (i < f.size() && f[i] == '*') {
      // A star takes its number from the list before the value itself: "%*d" uses two integers.
      const FormatArg* a = take(FormatArg::Kind::Int);
      if (!a) return false;
      long long w = a->i;
      if (w < 0) {  // a negative width means left-justified
        if (spec.flags.find('-') == std::string::npos) spec.flags += '-';
        w = -w;
      }
      if (w > kMaxField) return false;
      spec.width = long(w);
      ++i;
    } else if (i < f.size() && f[i] >= '0' && f[i] <= '9') {
      if (!ReadNumber(f, i, spec.width)) return false;
    }
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (i < f.size() && f[i] == '*') {
        const FormatArg* a = take(FormatArg::Kind::Int);
        if (!a) return false;
        if (a->i > kMaxField) return false;
        // A negative precision from the list counts as not given.
        spec.precision = a->i < 0 ? -1 : long(a->i);
        ++i;
      } else {
        long p = 0;
        // A bare point, as in "%.f", means precision 0. Only a number over the limit is refused
        // here.
        if (!ReadNumber(f, i, p) && i < f.size() && f[i] >= '0' && f[i] <= '9') return false;
        if (p > kMaxField) return false;
        spec.precision = p;
      }
    }
    // Length modifiers of both run-times.
    if (f.substr(i, 2) == "hh") spec.length = Length::Char, i += 2;
    else if (f.substr(i, 2) == "ll") spec.length = Length::LongLong, i += 2;
    else if (f.substr(i, 3) == "I64") spec.length = Length::LongLong, i += 3;
    else if (f.substr(i, 3) == "I32") spec.length = Length::Long, i += 3;
    else if (i < f.size() && f[i] == 'h') spec.length = Length::Short, ++i;
    else if (i < f.size() && f[i] == 'l') spec.length = Length::Long, ++i;
    else if (i < f.size() && (f[i] == 'L' || f[i] == 'q' || f[i] == 'j')) spec.length = Length::LongLong, ++i;
    else if (i < f.size() && (f[i] == 'z' || f[i] == 't' || f[i] == 'I')) spec.length = Length::Size, ++i;
    // The format ended inside a conversion, as in "abc%5".
    if (i >= f.size()) return false;
    spec.conversion = f[i++];
    switch (spec.conversion) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c': {
        const FormatArg* a = take(FormatArg::Kind::Int);
        if (!a) return false;
        if (out) EmitInt(*out, spec, a->i);
        break;
      }
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': {
        const FormatArg* a = take(FormatArg::Kind::Double);
        if (!a) return false;
        if (out) Emit(*out, spec, "", spec.conversion, a->d);
        break;
      }
      case 's': {
        if (spec.length == Length::Long || spec.length == Length::Size) return false;  // wide strings
        const FormatArg* a = take(FormatArg::Kind::String);
        if (!a) return false;
        if (out) EmitString(*out, spec, *a);
        break;
      }
      case 'p': {
        const FormatArg* a = take(FormatArg::Kind::Pointer);
        if (!a) return false;
        if (out) Emit(*out, spec, "", 'p', a->p);
        break;
      }
      default:  // %n, positional arguments and anything unknown
        return false;
    }
  }
  // Arguments left over are ignored, as printf does: a text may leave some out.
  return true;
}

}  // namespace

bool FormatChecked(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  // Built aside: an argument may be a view of out itself.
  std::string result;
  // Checking the whole format first means an error near its end costs no formatting work.
  bool fits = Run(nullptr, format, args);
  if (fits) Run(&result, format, args);
  out = std::move(result);
  return fits;
}

// Lets a caller test a text against its arguments without building the result.
bool FormatFits(std::string_view format, std::span<const FormatArg> args) { return Run(nullptr, format, args); }

}  // namespace platform::base
