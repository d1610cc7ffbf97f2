// Writes Tambrel's sounds: the ball, the betting phase and the croupier's calls, spoken by
// espeak-ng in French. Clips are 8-bit except the call of 24, which is 16-bit.
//   tambrel-sounds DIR      writes DIR/wave/<id>.wav
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "outside/art/kit/Audio.h"
#include "outside/art/kit/Speech.h"

namespace {

using art::kSampleRate;
using art::Samples;

constexpr int kSixteenBitCall = 524;  // the one clip the table plays at 16 bits
constexpr float kCallShortest = 0.43f, kCallLongest = 1.06f;

std::size_t Frames(float seconds) { return std::size_t(std::lround(seconds * kSampleRate)); }

// Drops the silence espeak leaves around a phrase, keeping a short lead-in.
Samples Trim(const Samples& s) {
  auto loud = [](float v) { return std::fabs(v) > 0.02f; };
  const auto first = std::find_if(s.begin(), s.end(), loud);
  const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
  if (first >= last) return {};
  Samples out(Frames(0.02f), 0.f);
  out.insert(out.end(), first, last);
  out.resize(out.size() + Frames(0.03f), 0.f);
  return out;
}

void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

bool Say(const std::string& text, int speed, Samples& out) {
  std::string error;
  Samples raw;
  if (!art::Speak(text, "fr", speed, raw, error)) {
    std::fprintf(stderr, "tambrel-sounds: \"%s\": %s\n", text.c_str(), error.c_str());
    return false;
  }
  out = Trim(raw);
  Normalise(out, 0.85f);
  return !out.empty();
}

// A number's call, spoken faster until it fits the table's timing and padded to its
// shortest length.
bool Call(const std::string& text, Samples& out) {
  for (int speed = 160; speed <= 400; speed += 30) {
    if (!Say(text, speed, out)) return false;
    if (out.size() <= Frames(kCallLongest)) {
      out.resize(std::max(out.size(), Frames(kCallShortest)), 0.f);
      return true;
    }
  }
  std::fprintf(stderr, "tambrel-sounds: \"%s\" does not fit %.2f s\n", text.c_str(), double(kCallLongest));
  return false;
}

bool Write(const std::filesystem::path& dir, int id, const Samples& s) {
  const auto bytes = id == kSixteenBitCall ? art::EncodeWave16(s) : art::EncodeWave8(s);
  std::ofstream f(dir / (std::to_string(id) + ".wav"), std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tambrel-sounds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "wave";
  std::filesystem::create_directories(dir);
  bool ok = Write(dir, 230, art::BallDrop(230)) && Write(dir, 231, art::BallRolling(1.13f, 231)) &&
            Write(dir, 234, art::BallSpinning(2.74f, 234));

  // "Rien ne va plus" over the ball still on the rim.
  Samples closed = art::BallSpinning(2.70f, 233), voice;
  ok = ok && Say("Rien ne va plus", 150, voice);
  for (float& v : closed) v *= 0.35f;
  for (std::size_t i = 0; i < voice.size() && i < closed.size(); ++i) closed[i] += 0.65f * voice[i];
  ok = ok && Write(dir, 233, closed);

  for (int n = 0; ok && n <= 37; ++n) {
    Samples call;
    ok = Call(n == 37 ? "double zéro" : std::to_string(n), call) && Write(dir, 500 + n, call);
  }
  return ok ? 0 : 1;
}
