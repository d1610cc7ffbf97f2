/*
 * Carries files and initialization-file settings at the end of a program and unpacks them into a
 * folder. Encode puts the records in front of a 16-byte trailer, so Decode starts from the
 * program's last bytes and works back to the first record. Decode checks only how the records are
 * framed; names are checked in Apply, just before each entry is written. Apply works in list order
 * and stops at the first failure, leaving the entries before it in place.
 */
#include "outside/patch/Payload.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace casino_payload {

namespace {

// The array also holds a closing zero, but appending it as a C string adds just the 8 letters, the
// number Decode compares.
constexpr char kMagic[] = "CASPKG01";

// A relative name with only plain parts: no "..", no empty parts, no absolute path.
bool SafeName(const std::string& name, std::vector<std::string>* parts) {
  parts->clear();
  std::string part;
  // Runs one step past the end with a made-up '/', so the last part meets the same checks as the
  // others. "a/b" gives a and b, while "a/", "/etc" and "" each produce an empty part and are
  // refused.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    char c = i < name.size() ? name[i] : '/';
    if (c == '\\' || c == '/') {
      if (part.empty() || part == "." || part == "..") return false;
      parts->push_back(part);
      part.clear();
    } else if (static_cast<unsigned char>(c) < 32 || c == ':') {
      // The colon is refused because of drive prefixes such as "C:evil".
      return false;
    } else {
      part += c;
    }
  }
  return !parts->empty();
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The data goes to a ".new" file in the same folder first, because a rename within one file system
// replaces the target in a single step: whoever opens the path finds the old file or the new one.
bool WriteReplacing(const std::string& path, const std::string& data, std::string* error) {
  std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    if (!out) {
      *error = "cannot write " + temp;
      return false;
    }
  }
  ::chmod(temp.c_str(), 0644);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = "cannot replace " + path;
    return false;
  }
  return true;
}

// Sets one key and keeps the other lines in their order. Section and key are matched without
// regard to case, but a line that is found is rewritten with the caller's spelling of the key.
std::string MergeIni(const std::string& text, const std::string& section, const std::string& key,
                     const std::string& value) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Dropping the '\r' lets files with either line ending match; the output ends each line with
    // "\r\n" whatever came in.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  auto trim = [](std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
  };
  int sectionAt = -1, insertAt = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(lines[i]);
    if (!t.empty() && t.front() == '[') {
      // The next header ends the section. insertAt marks where a new key would go and also stops
      // the key search, so the same key in a later section is left alone.
      if (sectionAt >= 0 && insertAt < 0) insertAt = int(i);
      std::string name = t.substr(1, t.find(']') == std::string::npos ? std::string::npos : t.find(']') - 1);
      // A second section of the same name opens the search again, so a key missing from both is
      // added to the later one.
      if (EqualNoCase(trim(name), section)) sectionAt = int(i), insertAt = -1;
      continue;
    }
    if (sectionAt >= 0 && insertAt < 0) {
      std::size_t eq = t.find('=');
      if (eq != std::string::npos && EqualNoCase(trim(t.substr(0, eq)), key)) {
        lines[i] = key + "=" + value;
        goto done;
      }
    }
  }
  if (sectionAt < 0) {
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + value);
  } else {
    lines.insert(lines.begin() + (insertAt < 0 ? long(lines.size()) : insertAt), key + "=" + value);
  }
done:
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace

int RunDetached(int (*work)(void*), void* context) {
  pid_t child = fork();
  // Without a child the work still runs, here in the calling process.
  if (child < 0) return work(context);
  // _exit skips the exit handlers and stream buffers copied from the parent, which would otherwise
  // run or be written twice.
  if (child == 0) _exit(work(context));
  int status = 0;
  // A signal can interrupt the wait, so it is repeated. A child that did not exit normally counts
  // as status 1.
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Header fields are written bare and Decode splits them at white space, so name, section, key and
// value must contain none. File data may hold any bytes, since its size is given.
std::string Encode(const std::vector<Entry>& entries) {
  std::string payload;
  for (const Entry& e : entries) {
    if (e.ini)
      payload += "ini " + e.name + " " + e.section + " " + e.key + " " + e.value + "\n";
    else
      payload += "file " + e.name + " " + std::to_string(e.data.size()) + "\n" + e.data;
  }
  uint64_t length = payload.size();
  // Lowest byte first: a length of 300 becomes 0x2c, 0x01 and six zero bytes.
  for (int k = 0; k < 8; ++k) payload += char((length >> (8 * k)) & 0xff);
  payload += kMagic;
  return payload;
}

bool Decode(const std::string& program, std::vector<Entry>* entries, std::string* error) {
  entries->clear();
  if (program.size() < 16 || program.compare(program.size() - 8, 8, kMagic) != 0) {
    *error = "no payload";
    return false;
  }
  uint64_t length = 0;
  for (int k = 0; k < 8; ++k) length |= uint64_t(static_cast<unsigned char>(program[program.size() - 16 + k])) << (8 * k);
  // Must come before the subtraction below, which would wrap round for a length larger than the
  // program.
  if (length > program.size() - 16) {
    *error = "damaged payload";
    return false;
  }
  // For a 100-byte program with 30 payload bytes the whole is 146, so the records run from 100 up
  // to 130.
  std::size_t at = program.size() - 16 - length, end = program.size() - 16;
  while (at < end) {
    std::size_t eol = program.find('\n', at);
    if (eol == std::string::npos || eol >= end) {
      *error = "damaged record";
      return false;
    }
    std::istringstream header(program.substr(at, eol - at));
    at = eol + 1;
    std::string kind;
    header >> kind;
    Entry e;
    if (kind == "ini") {
      e.ini = true;
      header >> e.name >> e.section >> e.key >> e.value;
      // The value is read last, so it stays empty when any of the four fields is missing.
      if (e.value.empty()) {
        *error = "damaged ini record";
        return false;
      }
    } else if (kind == "file") {
      uint64_t size = 0;
      header >> e.name >> size;
      // Compared with the bytes left rather than by adding size to at, a sum that a huge size
      // could overflow.
      if (e.name.empty() || size > end - at) {
        *error = "damaged file record";
        return false;
      }
      e.data = program.substr(at, size);
      at += size;
    } else {
      *error = "unknown record " + kind;
      return false;
    }
    entries->push_back(std::move(e));
  }
  return true;
}

bool Apply(const std::vector<Entry>& entries, const std::string& folder, std::string* error) {
  for (const Entry& e : entries) {
    std::vector<std::string> parts;
    if (!SafeName(e.name, &parts)) {
      *error = "refused name " + e.name;
      return false;
    }
    std::string path = folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      path += "/" + parts[i];
      // The result is ignored because the folder often exists already; if it could not be made,
      // opening the file inside it fails next.
      if (i + 1 < parts.size()) ::mkdir(path.c_str(), 0755);
    }
    if (e.ini) {
      std::string text;
      // A missing file leaves text empty, and MergeIni then creates the section and key. Reading
      // the file again for each entry lets several settings for one file build on each other.
      ReadFile(path, &text);
      if (!WriteReplacing(path, MergeIni(text, e.section, e.key, e.value), error)) return false;
    } else if (!WriteReplacing(path, e.data, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace casino_payload
