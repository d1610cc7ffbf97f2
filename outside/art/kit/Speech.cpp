/*
 * Turns text into samples by running two programs in turn and reading back what they leave in a
 * temporary folder. Speak has espeak-ng write raw.wav, sox convert it to voice.wav, and then
 * decodes that into the caller's buffer. Run waits for its program to end, so a step starts only
 * once its input is finished. Call uses Speak with fixed settings and puts a tone in place of a
 * failure.
 */
#include "outside/art/kit/Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace art {

namespace {
// Runs a program found on PATH with the given arguments (no shell); its exit status.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Drops the child's standard output; its standard error still goes where the parent's goes.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // Death by a signal gives -1, so callers that compare with 0 see a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

bool Speak(const std::string& text, const std::string& voice, int speed, Samples& out, std::string& error) {
  std::string base = (std::filesystem::temp_directory_path() / "art-speech-XXXXXX").string();
  if (!mkdtemp(base.data())) {
    error = "no temporary folder";
    return false;
  }
  const std::string raw = base + "/raw.wav", cooked = base + "/voice.wav";
  bool ok = false;
  // The -- ends the options, so a text that begins with a dash is still spoken.
  if (Run({"espeak-ng", "-v", voice, "-s", std::to_string(speed), "-w", raw, "--", text}) != 0) {
    error = "espeak-ng failed";
  } else if (Run({"sox", "-D", raw, "-r", std::to_string(kSampleRate), "-c", "1", "-b", "16", cooked}) != 0) {
    error = "sox failed";
  } else {
    std::ifstream f(cooked, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int rate = 0;
    ok = DecodeWave(bytes, out, rate) && rate == kSampleRate;
    if (!ok) error = "sox gave no 11,025 Hz WAVE";
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return ok;
}

Samples Call(const std::string& text) {
  Samples s;
  std::string error;
  if (Speak(text, "en-us", 150, s, error)) return s;
  std::fprintf(stderr, "art-gen: \"%s\" not spoken (%s); a tone stands in\n", text.c_str(), error.c_str());
  return Chime({440.f}, 0.2f);
}

}  // namespace art
