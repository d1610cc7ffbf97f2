/*
 * Turns the identity file's key = value lines into an Identity and back, and can swap the server
 * inside its encoded prefixes. Parse first collects the lines in a map, then checks and converts
 * them in a local Identity, and hands that over only when everything holds. Load adds the file
 * reading and puts the path before the error. The byte tables have to be checked as a pair before
 * they are used, because OverrideServer decodes with one and encodes again with the other.
 */
#include "outside/identity/IdentityData.h"

#include <fstream>
#include <map>
#include <sstream>

namespace casino::identity {
namespace {

// Returns a view into the caller's text, not a copy. A carriage return is dropped at the end only,
// which lets files with Windows line ends parse.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An empty version is refused, unlike the other plain texts, which may be empty.
bool VersionValid(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Leaves the table as it was unless the hex gives exactly 256 bytes, that is 512 digits.
bool TableFromHex(std::string_view hex, Table& t) {
  std::string bytes;
  if (!FromHex(hex, bytes) || bytes.size() != t.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(bytes[i]);
  return true;
}

std::string TableToHex(const Table& t) {
  return ToHex(std::string_view(reinterpret_cast<const char*>(t.data()), t.size()));
}

// Every key a data file must hold; "download_key" is optional.
const char* const kRequired[] = {"format",   "full_name", "address.0", "address.1", "copyright",
                                 "abbr",     "version",   "site",      "encode",    "decode",
                                 "prefix.0", "prefix.1",  "reginfo.0", "reginfo.1", "reginfo.2",
                                 "reginfo.3", "reginfo.4"};

}  // namespace

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Taking each byte as unsigned keeps the shift within 0 to 15 for bytes from 0x80 up. The high
  // digit comes first: 0x4f gives "4f".
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Accepts both letter cases and changes the output only on success. An odd length fails; empty
// text succeeds and gives no bytes.
bool FromHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  out = std::move(bytes);
  return true;
}

// With 256 entries and no value seen twice, encode must reach every byte, so checking decode at
// each encoded value covers the whole of decode. Keeping 0 fixed means encoding never brings a
// zero byte into a text that had none, so it can still be passed as a C string.
bool TablesValid(const Table& encode, const Table& decode) {
  if (encode[0] != 0 || decode[0] != 0) return false;
  bool seen[256] = {};
  for (int b = 0; b < 256; ++b) {
    unsigned char e = encode[b];
    if (seen[e]) return false;
    seen[e] = true;
    if (decode[e] != b) return false;
  }
  return true;
}

std::string Apply(const Table& table, std::string_view text) {
  std::string out(text);
  // The cast to unsigned is needed because a plain char may be negative and would index outside
  // the table.
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

// On failure the output keeps its former value and only the error is set. Line numbers start at 1
// and count blank and comment lines too.
bool Parse(std::string_view text, Identity& out, std::string& error) {
  std::map<std::string, std::string, std::less<>> values;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a newline; the rest then becomes empty and the loop ends.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    // The first '=' splits the line, so a value may itself contain '='.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      error = "line " + std::to_string(lineNo) + ": no '='";
      return false;
    }
    std::string key(Trim(line.substr(0, eq)));
    std::string_view value = Trim(line.substr(eq + 1));
    bool known = key == "download_key";
    for (const char* k : kRequired) known = known || key == k;
    if (!known) {
      error = "line " + std::to_string(lineNo) + ": unknown key '" + key + "'";
      return false;
    }
    // emplace does not replace an existing key, so a repeated key is reported rather than the
    // later value winning.
    if (!values.emplace(key, std::string(value)).second) {
      error = "line " + std::to_string(lineNo) + ": '" + key + "' given twice";
      return false;
    }
  }
  // Checks presence only: a key with an empty value passes here and meets its own rule, if it has
  // one, further down. From here on, looking up a required key cannot add an entry.
  for (const char* k : kRequired) {
    if (!values.count(k)) {
      error = std::string("missing '") + k + "'";
      return false;
    }
  }
  if (values["format"] != "1") {
    error = "unsupported format '" + values["format"] + "'";
    return false;
  }
  Identity id;
  id.fullName = values["full_name"];
  id.address[0] = values["address.0"];
  id.address[1] = values["address.1"];
  id.copyright = values["copyright"];
  id.abbr = values["abbr"];
  id.version = values["version"];
  if (!VersionValid(id.version)) {
    error = "version must be letters, digits and dots";
    return false;
  }
  const std::string& site = values["site"];
  // At most nine digits, so the largest value, 999999999, fits a 32-bit int and stoi cannot throw.
  // Signs and inner blanks are refused as well.
  if (site.empty() || site.size() > 9 || site.find_first_not_of("0123456789") != std::string::npos) {
    error = "site must be a number";
    return false;
  }
  id.site = std::stoi(site);
  if (!TableFromHex(values["encode"], id.encode) || !TableFromHex(values["decode"], id.decode)) {
    error = "a table is not 256 bytes of hex";
    return false;
  }
  // Has to follow both conversions, since it compares the two tables with each other.
  if (!TablesValid(id.encode, id.decode)) {
    error = "the tables are not inverse permutations with 0 fixed";
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    if (!FromHex(values["prefix." + std::to_string(i)], id.prefix[i])) {
      error = "prefix." + std::to_string(i) + " is not hex";
      return false;
    }
  }
  for (int i = 0; i < 5; ++i) {
    if (!FromHex(values["reginfo." + std::to_string(i)], id.regInfo[i])) {
      error = "reginfo." + std::to_string(i) + " is not hex";
      return false;
    }
  }
  // The key may be left out, but once given it must be 32 bytes; an empty value is an error, not a
  // way of saying none.
  if (auto it = values.find("download_key"); it != values.end()) {
    if (!FromHex(it->second, id.downloadKey) || id.downloadKey.size() != 32) {
      error = "download_key is not 32 bytes of hex";
      return false;
    }
  }
  out = std::move(id);
  return true;
}

bool Load(const std::string& path, Identity& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Values are written as they are, with no escaping or checks. To read back unchanged, a text must
// be a single line without blanks at its ends, and the identity must meet Parse's rules.
std::string Write(const Identity& id) {
  std::string s;
  auto put = [&s](const std::string& key, const std::string& value) { s += key + " = " + value + "\n"; };
  s += "# Installation identity of the casino (format: outside/identity/README.md).\n";
  s += "# The prefixes and registry entries are stored encoded with the encode table, as hex.\n";
  put("format", "1");
  put("full_name", id.fullName);
  put("address.0", id.address[0]);
  put("address.1", id.address[1]);
  put("copyright", id.copyright);
  put("abbr", id.abbr);
  put("version", id.version);
  put("site", std::to_string(id.site));
  put("encode", TableToHex(id.encode));
  put("decode", TableToHex(id.decode));
  for (int i = 0; i < 2; ++i) put("prefix." + std::to_string(i), ToHex(id.prefix[i]));
  for (int i = 0; i < 5; ++i) put("reginfo." + std::to_string(i), ToHex(id.regInfo[i]));
  // Left out when empty, because Parse would refuse an empty key.
  if (!id.downloadKey.empty()) put("download_key", ToHex(id.downloadKey));
  return s;
}

// The address is checked before either prefix is touched, so a refused one leaves the identity
// unchanged. Trailing slashes are dropped first, since the path kept from each prefix brings its
// own.
bool OverrideServer(Identity& id, std::string_view base, std::string& error) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  size_t scheme = base.find("://");
  if (scheme == std::string_view::npos || base.find('/', scheme + 3) != std::string_view::npos ||
      scheme + 3 == base.size()) {
    error = "a server address is scheme://host:port";
    return false;
  }
  for (auto& encoded : id.prefix) {
    // The prefixes are stored encoded, so each is decoded, cut at the first '/' after "://", and
    // encoded again behind the new base. A prefix without a scheme or a path has nothing to keep
    // and becomes the base alone.
    std::string plain = Apply(id.decode, encoded);
    size_t s = plain.find("://");
    size_t path = s == std::string::npos ? std::string::npos : plain.find('/', s + 3);
    std::string rest = path == std::string::npos ? std::string() : plain.substr(path);
    encoded = Apply(id.encode, std::string(base) + rest);
  }
  return true;
}

}  // namespace casino::identity
