// The check of a module file before it is mapped: a file cut short would be mapped past its
// end, and the first touch of such a page ends the process with SIGBUS.
#include <elf.h>

#include <cstring>

#include "platform/base/Module.h"

namespace platform::base {
namespace {

// Copies a T out of the bytes, since the offset need not be aligned for it. Testing at first keeps
// the subtraction from wrapping below zero.
template <class T>
bool ReadAt(std::string_view bytes, std::uint64_t at, T* out) {
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) return false;
  std::memcpy(out, bytes.data() + at, sizeof(T));
  return true;
}

// [offset, offset + length) lies inside the file.
bool Inside(std::string_view bytes, std::uint64_t offset, std::uint64_t length) {
  // Compares against the space left rather than adding, because offset + length from a damaged
  // header could wrap round. In a 100-byte file, offset 90 admits length 10 but not 11.
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

// Checks the headers first, then each part to be mapped, and only then reads the library names,
// since each step uses offsets the one before has checked.
bool CheckModuleImage(std::string_view bytes, std::vector<std::string>* needed, std::string* error) {
  if (needed) needed->clear();
  Elf64_Ehdr eh;
  if (!ReadAt(bytes, 0, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0)
    return Fail(error, "it is not a module (cut short or damaged)");
  if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB)
    return Fail(error, "it is a module for another machine");
  if (eh.e_phnum == 0 || eh.e_phentsize != sizeof(Elf64_Phdr) ||
      !Inside(bytes, eh.e_phoff, std::uint64_t(eh.e_phnum) * sizeof(Elf64_Phdr)))
    return Fail(error, "it is cut short (its program headers are missing)");
  // The section headers come last: any cut takes them.
  if (eh.e_shnum != 0 &&
      (eh.e_shentsize != sizeof(Elf64_Shdr) || !Inside(bytes, eh.e_shoff, std::uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr))))
    return Fail(error, "it is cut short (its section headers are missing)");

  std::vector<Elf64_Phdr> loads;
  Elf64_Phdr dynamic{};
  bool haveDynamic = false;
  for (std::uint16_t i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    // Cannot fail: the whole program header table was found to lie inside the file above.
    ReadAt(bytes, eh.e_phoff + std::uint64_t(i) * sizeof(Elf64_Phdr), &ph);
    if ((ph.p_type == PT_LOAD || ph.p_type == PT_DYNAMIC) && !Inside(bytes, ph.p_offset, ph.p_filesz))
      return Fail(error, "it is cut short (a part to be mapped lies past its end)");
    if (ph.p_type == PT_LOAD) loads.push_back(ph);
    if (ph.p_type == PT_DYNAMIC) {
      dynamic = ph;
      haveDynamic = true;
    }
  }
  if (!haveDynamic || !needed) return true;

  // The libraries it needs: DT_NEEDED offsets into the string table (an address).
  std::uint64_t strtab = 0, strsz = 0;
  // Offsets are collected first, as the string table entry may come after the names that refer to
  // it.
  std::vector<std::uint64_t> names;
  for (std::uint64_t at = dynamic.p_offset; at + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz;
       at += sizeof(Elf64_Dyn)) {
    Elf64_Dyn d;
    ReadAt(bytes, at, &d);
    if (d.d_tag == DT_NULL) break;
    if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr;
    if (d.d_tag == DT_STRSZ) strsz = d.d_un.d_val;
    if (d.d_tag == DT_NEEDED) names.push_back(d.d_un.d_val);
  }
  if (names.empty()) return true;
  std::uint64_t tableOffset = 0;
  bool mapped = false;
  for (const Elf64_Phdr& ph : loads) {
    // Turns the table's address into a file offset through the segment that holds it. With p_vaddr
    // 0x1000, p_offset 0x400 and strtab 0x1200, the table starts at 0x600.
    if (strtab >= ph.p_vaddr && strtab - ph.p_vaddr < ph.p_filesz) {
      tableOffset = ph.p_offset + (strtab - ph.p_vaddr);
      mapped = true;
      break;
    }
  }
  if (!mapped || !Inside(bytes, tableOffset, strsz)) return Fail(error, "it is damaged (its string table is missing)");
  std::string_view table = bytes.substr(tableOffset, strsz);
  for (std::uint64_t n : names) {
    // A name must start inside the table and end with a zero byte before the table does; otherwise
    // the file is refused. Names found earlier remain in *needed, so callers should use the list
    // only after true.
    std::size_t end = n < table.size() ? table.find('\0', n) : std::string_view::npos;
    if (end == std::string_view::npos) return Fail(error, "it is damaged (a library name is cut)");
    needed->emplace_back(table.substr(n, end - n));
  }
  return true;
}

}  // namespace platform::base
