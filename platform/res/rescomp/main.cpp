// rescomp: compiles a resource source into the blob a module carries.
//   rescomp [--codepage N] [--depfile FILE] -o OUTPUT SOURCE
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/res/rescomp/Compiler.h"

namespace {

// Exit status 2 marks a bad command line, which sets it apart from the 1 that main returns when
// the compile or a file fails.
int Usage() {
  std::fprintf(stderr, "usage: rescomp [--codepage N] [--depfile FILE] -o OUTPUT SOURCE\n");
  return 2;
}

// Make's rule syntax: spaces in names are escaped.
std::string Escape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces an old file in one step.
  std::string temp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, so buffered bytes reach the temporary
    // file under its old name.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f.write(bytes.data(), std::streamsize(bytes.size()))) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, source, depfile;
  unsigned long codePage = 1252;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given as the last word has no value and fails the bound test; it then starts with
    // '-' and ends in Usage.
    if ((a == "-o" || a == "--depfile" || a == "--codepage") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "-o") output = v;
      if (a == "--depfile") depfile = v;
      if (a == "--codepage") {
        char* end = nullptr;
        codePage = std::strtoul(v.c_str(), &end, 10);
        // The end pointer catches "1252x". The range catches the rest: strtoul gives 0 for text
        // without digits and wraps "-1" to a huge value.
        if (!end || *end || codePage == 0 || codePage > 65535) return Usage();
      }
    } else if (!a.empty() && a[0] != '-' && source.empty()) {
      source = a;
    } else {
      return Usage();
    }
  }
  if (output.empty() || source.empty()) return Usage();

  std::string name = "CP" + std::to_string(codePage);
  // Opened only to learn whether iconv knows the page, so an unknown one is reported once, before
  // the source is read.
  iconv_t cd = iconv_open(name.c_str(), "UTF-8");
  if (cd == iconv_t(-1)) {
    std::fprintf(stderr, "rescomp: code page %lu is not known\n", codePage);
    return 1;
  }
  iconv_close(cd);

  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "rescomp: cannot open '%s'\n", source.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();

  rescomp::Result r = rescomp::Compile(text.str(), source, std::uint32_t(codePage));
  if (!r.blob) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    std::remove(output.c_str());  // never leave an old blob behind a failed build
    return 1;
  }
  if (!WriteFile(output, *r.blob)) {
    std::fprintf(stderr, "rescomp: cannot write '%s'\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string rule = Escape(output) + ":";
    rule += " " + Escape(source);
    // Each further dependency goes on its own continued line, after the source itself.
    for (const std::string& dep : r.inputs) rule += " \\\n  " + Escape(dep);
    if (!WriteFile(depfile, rule + "\n")) {
      std::fprintf(stderr, "rescomp: cannot write '%s'\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
