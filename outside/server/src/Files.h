#pragma once
// The download folder: patches, game packages and new game descriptions, their size queries
// ("NAME.LLL" for the file "NAME.exe", LLL the language code) and signatures ("FILE.sig").
// Names are relative paths inside the folder; anything that could leave it is refused.
#include <string>
#include <string_view>

namespace casino::server {

class Files {
 public:
  // signingKey: file with the hex of the 32-byte Ed25519 seed; empty = downloads unsigned.
  bool Open(const std::string& root, const std::string& signingKey, std::string& error);

  enum class Kind { File, Text, NotFound, Refused };
  struct Answer {
    Kind kind = Kind::NotFound;
    std::string path;  // Kind::File: the file to send
    std::string text;  // Kind::Text: the reply (a size line or a signature)
  };
  Answer Lookup(std::string_view name) const;

  // The hex of the Ed25519 signature of the bytes, or "" without a key.
  std::string Sign(std::string_view bytes) const;

 private:
  bool Inside(const std::string& path) const;
  std::string root_;  // real path, no trailing "/"
  std::string seed_;  // 32 bytes, or empty
};

}  // namespace casino::server
