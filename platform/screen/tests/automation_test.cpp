// The demonstration program on the headless screen, driven by automation scripts.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; RunDemo builds the child's environment from it.
extern char** environ;

namespace {

struct Outcome {
  // Stays -1 when the program could not be started or was ended by a signal, the kill at the
  // deadline included, so it never equals a code these tests expect.
  int exitCode = -1;
  std::string errors;
};

class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/automation-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // Runs the demonstration program with the script; bounded in time.
  Outcome RunDemo(const std::string& script) {
    std::string path = dir + "/script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the child starts.
    std::ofstream(path) << script;
    std::string err = dir + "/stderr.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      // rfind with position 0 is a prefix test. Inherited values are dropped so that the list
      // holds one entry for each of the two variables set below; DISPLAY is left out altogether.
      if (v.rfind("CASINO_SCREEN=", 0) == 0 || v.rfind("CASINO_AUTOMATION=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0)
        continue;
      env.push_back(v);
    }
    env.push_back("CASINO_SCREEN=headless");
    env.push_back("CASINO_AUTOMATION=" + path);
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change from here until the spawn.
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error goes to a file rather than a pipe: the loop below reads nothing while it
    // waits, and a full pipe would block the child.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char program[] = DEMO_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, envp.data()) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    for (;;) {
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        // Collects the killed child, which leaves no zombie and puts the signal in status;
        // WIFEXITED is then false and the code -1.
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    run.errors = ss.str();
    return run;
  }

  std::string dir;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  unsigned Pixel(int x, int y) const {
    // Rows are packed, three bytes a pixel: in a picture 800 wide, (263, 311) starts at byte (311
    // * 800 + 263) * 3 = 747189. The caller must keep x and y inside the picture.
    const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
};

bool ReadPng(const std::string& path, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Has to be set between the two libpng calls: PNG_IMAGE_SIZE and the final read both depend on
  // it.
  image.format = PNG_FORMAT_RGB;
  out->width = int(image.width);
  out->height = int(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

}  // namespace

TEST_F(Automation, DemoClickedAndPhotographed) {
  Outcome run = RunDemo(
      "# the demonstration, clicked once\n"
      "timeout 30000\n"
      "wait window \"Deal\"\n"
      "click \"Deal\"\n"
      "wait window \"Clicks: 1\"\n"
      "wait idle\n"
      "screenshot \"" + dir + "/demo.png\"\n"
      "dump \"" + dir + "/tree.txt\"\n"
      "quit 0\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Picture p;
  ASSERT_TRUE(ReadPng(dir + "/demo.png", &p));
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 600);
  // The frame's client area starts 3 + 18 pixels down and 3 across from (60, 40).
  const int cx = 60 + 3, cy = 40 + 21;
  // (200, 250) lies below the picture, which ends at 232, and above the button, which starts at
  // 260.
  EXPECT_EQ(p.Pixel(cx + 200, cy + 250), 0x006000u);   // felt
  // Just inside the one-pixel white edge; a pressed button would give 0x6060A0 here.
  EXPECT_EQ(p.Pixel(cx + 41, cy + 262), 0x4040C8u);    // the button, not pressed any more
  // The 8-bit picture: many different colours from its table.
  std::vector<unsigned> seen;
  for (int x = 40; x < 296; x += 8) seen.push_back(p.Pixel(cx + x, cy + 136));
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 10);
  // Text: white pixels on the felt beside the picture.
  int white = 0;
  for (int y = 40; y < 70; ++y)
    for (int x = 320; x < 600; ++x) white += p.Pixel(cx + x, cy + y) == 0xFFFFFFu;
  EXPECT_GT(white, 50);
  std::ifstream tree(dir + "/tree.txt");
  std::stringstream t;
  t << tree.rdbuf();
  EXPECT_NE(t.str().find("\"Casino platform demo\""), std::string::npos) << t.str();
  EXPECT_NE(t.str().find("\"Deal\" id=1001"), std::string::npos) << t.str();
  EXPECT_NE(t.str().find("\"Clicks: 1\" id=1002"), std::string::npos) << t.str();
}

TEST_F(Automation, StepThatTimesOutFailsTheScript) {
  Outcome run = RunDemo("timeout 300\nwait window \"Nothing of the kind\"\nquit 0\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.errors.find("script.txt:2"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Deal"), std::string::npos) << run.errors;  // the tree at the failure
}

TEST_F(Automation, ScriptMistakesStopTheProgramBeforeItRuns) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"fly to the moon\n", "unknown step"},
      {"click \"Deal\n", "closing quote"},
      {"key CTRL+NOSUCHKEY\n", "unknown key"},
      {"timeout -5\n", "milliseconds"},
  };
  for (const Case& c : cases) {
    Outcome run = RunDemo(c.script);
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

TEST_F(Automation, KeysAndTypedTextReachTheProgram) {
  // The demo's frame closes on Alt+F4 (the default window procedure): the program ends.
  Outcome run = RunDemo("timeout 30000\nwait window \"Deal\"\ntype \"abc\"\nkey alt+F4\nwait gone \"Deal\"\n");
  // The script has no quit step: the 0 comes from the demo itself, whose frame posts the quit
  // message with 0 when it is destroyed.
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}
