// The patch program and the package installer: what they carry, where they may write, and
// that a patch raises the floor's installed level.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "outside/patch/Payload.h"

using casino_payload::Entry;

namespace {

// mkdtemp fills in the X's in place, so the pattern has to be a writable array.
std::string TempDir() {
  char pattern[] = "/tmp/payload-XXXXXX";
  return mkdtemp(pattern);
}

// Returns the program's exit status, or -1 if it was ended by a signal. 99 means that the folder
// could not be entered and 98 that the program could not be started.
int RunIn(const std::string& dir, const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    // Done in the child, so the test's own current folder stays put. The patch program needs this
    // because it applies its entries to ".".
    if (chdir(dir.c_str()) != 0) _exit(99);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(98);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be read gives an empty string, so the comparison in the test fails.
std::string Read(const std::string& path) {
  std::string s;
  casino_payload::ReadFile(path, &s);
  return s;
}

}  // namespace

TEST(Payload, RoundTripAndDamage) {
  std::vector<Entry> in(2);
  in[0].name = "Bitmaps\\Halvane\\Games\\010.idx";
  // The length is given because the text holds a zero byte. The line break inside it shows that
  // file data is taken by size and not by line.
  in[0].data = std::string("BM\0\nbinary", 10);
  in[1].ini = true;
  in[1].name = "Halvane.ini";
  in[1].section = "PatchesSLC";
  in[1].key = "Patch7";
  in[1].value = "4";
  std::string program = "ELF-ish bytes\n" + casino_payload::Encode(in);
  std::vector<Entry> out;
  std::string error;
  ASSERT_TRUE(casino_payload::Decode(program, &out, &error)) << error;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].data, in[0].data);
  EXPECT_EQ(out[1].value, "4");
  EXPECT_FALSE(casino_payload::Decode("no payload here", &out, &error));
  // Cuts the last 4 payload bytes but keeps the trailer, so the stated length reaches 4 bytes too
  // far back. Decode starts inside "bytes", reads "tes" as a record kind and refuses it.
  EXPECT_FALSE(casino_payload::Decode(program.substr(0, program.size() - 20) + program.substr(program.size() - 16), &out,
                                      &error));
}

TEST(Payload, WritesOnlyInsideTheFolderAndMergesTheIniFile) {
  std::string dir = TempDir();
  // The key is in lower case here to show that it is matched without case, rewritten as "Patch7"
  // and kept in its place before Patch3.
  std::ofstream(dir + "/Halvane.ini") << "[Other]\r\nA=1\r\n[PatchesSLC]\r\npatch7=2\r\nPatch3=1\r\n";
  std::vector<Entry> entries(2);
  entries[0].name = "Sub\\new.txt";
  entries[0].data = "hello";
  entries[1].ini = true;
  entries[1].name = "Halvane.ini";
  entries[1].section = "PatchesSLC";
  entries[1].key = "Patch7";
  entries[1].value = "4";
  std::string error;
  ASSERT_TRUE(casino_payload::Apply(entries, dir, &error)) << error;
  EXPECT_EQ(Read(dir + "/Sub/new.txt"), "hello");
  EXPECT_EQ(Read(dir + "/Halvane.ini"), "[Other]\r\nA=1\r\n[PatchesSLC]\r\nPatch7=4\r\nPatch3=1\r\n");
  // In turn: a leading "..", an absolute path, a ".." further in, a colon and an empty name.
  for (const char* bad : {"..\\evil.txt", "/etc/evil", "a/../../evil", "C:evil", ""}) {
    std::vector<Entry> e(1);
    e[0].name = bad;
    e[0].data = "x";
    EXPECT_FALSE(casino_payload::Apply(e, dir, &error)) << bad;
  }
}

TEST(Payload, PatchAndPackagePrograms) {
  std::string dir = TempDir();
  std::string patch = dir + "/patch.exe", comp = dir + "/comp.exe", src = dir + "/src.bin";
  std::ofstream(src) << "control bytes";
  // The patch is packed and then run in dir, where no Halvane.ini exists yet, so this also covers
  // creating the file.
  ASSERT_EQ(RunIn(dir, {PACK_PROGRAM, patch, PATCH_PROGRAM, "--ini", "Halvane.ini", "PatchesSLC", "Patch7", "4"}), 0);
  ASSERT_EQ(RunIn(dir, {PACK_PROGRAM, comp, COMP_PROGRAM, "--file", "Game.ocx", src}), 0);
  EXPECT_EQ(RunIn(dir, {patch}), 0);
  EXPECT_NE(Read(dir + "/Halvane.ini").find("Patch7=4"), std::string::npos);
  std::string install = TempDir();
  EXPECT_EQ(RunIn(dir, {comp, "/auto", install}), 0);
  EXPECT_EQ(Read(install + "/Game.ocx"), "control bytes");
  EXPECT_EQ(RunIn(dir, {comp}), 2);                    // the installer runs only as "/auto FOLDER"
  EXPECT_EQ(RunIn(dir, {PATCH_PROGRAM}), 1);           // a program without a payload changes nothing
}
