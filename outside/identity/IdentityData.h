#pragma once
// The installation identity as the data file "identity.dat" holds it (format in README.md).
// Shared by the identity component and the game server; plain C++, no platform calls.
#include <array>
#include <string>
#include <string_view>

namespace casino::identity {

using Table = std::array<unsigned char, 256>;

struct Identity {
  std::string fullName;
  std::string address[2];
  std::string copyright;
  std::string abbr;
  std::string version;  // letters, digits and dots
  int site = 1;
  Table encode{};
  Table decode{};
  std::string prefix[2];   // hand-shake URL prefixes, encoded with the encode table
  std::string regInfo[5];  // registry key paths and value names, encoded
  std::string downloadKey; // Ed25519 public key of signed downloads, 32 raw bytes ("" = none)
};

// Reads the text of a data file. On failure returns false and says why (the line and the key).
bool Parse(std::string_view text, Identity& out, std::string& error);
bool Load(const std::string& path, Identity& out, std::string& error);
// The data file text for an identity (what Parse reads back).
std::string Write(const Identity& id);

// 0 maps to 0, every other byte to a non-zero byte, no two alike, decode undoing encode.
bool TablesValid(const Table& encode, const Table& decode);
std::string Apply(const Table& table, std::string_view text);

// Points both hand-shake prefixes at another server: "scheme://host:port" replaces the part of
// each prefix before its path. Used for CASINO_SERVER_URL, as the port is known only at run time.
bool OverrideServer(Identity& id, std::string_view base, std::string& error);

std::string ToHex(std::string_view bytes);
bool FromHex(std::string_view hex, std::string& out);

}  // namespace casino::identity
