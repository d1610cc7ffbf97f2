/*
 * Synthesises short mono effects from decaying sines and filtered noise, converts float samples to
 * and from RIFF WAVE bytes, and composes small MIDI pieces. Most effects take the same path:
 * Silence sizes a buffer, Knock adds bursts at sample offsets, and Normalise sets the final peak,
 * so it has to come after the mixing. One Random is passed by reference through an effect, which
 * means that adding or moving a draw changes everything drawn after it. ComposeMidi gathers Event
 * records in any order, sorts them, and only then turns absolute ticks into the deltas that a
 * track stores.
 */
#include "outside/art/kit/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "outside/art/kit/Kit.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;

// Low byte first, as RIFF needs; bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
void PutTag(std::vector<std::uint8_t>& v, const char* t) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(t[i]));  // (an insert into an empty vector trips a false warning)
}

// The top byte is widened to unsigned before the shift, because shifting a promoted int by 24
// could reach the sign bit. There is no bounds check, so the caller must know that four bytes are
// there.
std::uint32_t Get32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// The length is cut to whole samples: 0.05 s is 551.25 and gives 551.
Samples Silence(float seconds) { return Samples(std::size_t(seconds * kSampleRate), 0.f); }

// Scales up as well as down, so quiet mixes reach the same peak. A buffer of zeros is left as it
// is, which avoids a division by zero.
void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// A decaying burst of filtered noise and a resonance: the sound of a hard small object.
void Knock(Samples& s, std::size_t at, float freq, float decay, float noise, float gain, Random& rnd) {
  // State of a one-pole low-pass that takes the harshness off the white noise. The burst is added
  // to what the buffer holds, so knocks can overlap, and an offset past the end adds nothing.
  float lp = 0;
  for (std::size_t i = 0; at + i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    const float env = std::exp(-t * decay);
    // Ends the burst once it is inaudible: a decay of 70 gets there after about 0.099 s. The
    // number of random draws therefore depends on the decay and on the room left in the buffer.
    if (env < 0.001f) break;
    lp += 0.55f * (rnd.Signed() - lp);
    s[at + i] += gain * env * ((1 - noise) * std::sin(2 * kPi * freq * t) + noise * lp);
  }
}
}  // namespace

namespace {
// Writes a 44-byte header and then the samples. The rate, byte rate, block size and data size all
// follow from one channel of `bytes` per sample.
std::vector<std::uint8_t> EncodeWave(const Samples& s, int rate, int bits) {
  std::vector<std::uint8_t> v;
  const std::uint32_t bytes = std::uint32_t(bits / 8);
  const std::uint32_t data = std::uint32_t(s.size()) * bytes;
  PutTag(v, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the other 36 header bytes plus
  // the data.
  Put32(v, 36 + data);
  PutTag(v, "WAVE");
  PutTag(v, "fmt ");
  Put32(v, 16);
  Put16(v, 1);  // PCM
  Put16(v, 1);  // mono
  Put32(v, std::uint32_t(rate));
  Put32(v, std::uint32_t(rate) * bytes);
  Put16(v, bytes);
  Put16(v, std::uint32_t(bits));
  PutTag(v, "data");
  Put32(v, data);
  for (float x : s) {
    if (bits == 8) {
      // Eight-bit WAVE samples are unsigned around 128: 0 becomes 128, 1 becomes 255 and -1
      // becomes 1.
      v.push_back(std::uint8_t(std::clamp(int(std::lround(x * 127.f)) + 128, 0, 255)));
    } else {
      // Clamping makes samples beyond full scale saturate; without it they would wrap to the
      // opposite sign.
      const int q = std::clamp(int(std::lround(x * 32767.f)), -32768, 32767);
      Put16(v, std::uint32_t(q) & 0xFFFF);
    }
  }
  return v;
}

// Cross-fades the tail beyond `length` samples into the start, so the clip loops smoothly.
Samples LoopSeamless(const Samples& s, std::size_t length) {
  // Needs `s` to hold at least `length` samples and the tail to be no longer than `length`. The
  // first output sample is s[length], the natural successor of the last one, s[length - 1], so the
  // wrap has no jump. With a tail of 4 the start's weights are 0, 0.25, 0.5 and 0.75.
  Samples out(s.begin(), s.begin() + std::ptrdiff_t(length));
  const std::size_t fade = s.size() - length;
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = float(i) / float(fade);
    out[i] = out[i] * w + s[length + i] * (1 - w);
  }
  return out;
}
}  // namespace

std::vector<std::uint8_t> EncodeWave16(const Samples& s, int rate) { return EncodeWave(s, rate, 16); }
std::vector<std::uint8_t> EncodeWave8(const Samples& s, int rate) { return EncodeWave(s, rate, 8); }

// Walks the chunks until the first data chunk, which must come after a fmt chunk. On failure
// `rate` may already have been changed, while `out` is touched only once a usable data chunk is
// found.
bool DecodeWave(const std::vector<std::uint8_t>& b, Samples& out, int& rate) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return false;
  int channels = 0, bits = 0;
  rate = 0;
  std::size_t p = 12;
  while (p + 8 <= b.size()) {
    const std::uint32_t len = Get32(&b[p + 4]);
    const std::size_t body = p + 8;
    // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
    // body + len could where size_t has 32 bits.
    if (len > b.size() - body) return false;
    if (!std::memcmp(&b[p], "fmt ", 4) && len >= 16) {
      if (Get16(&b[body]) != 1) return false;
      channels = Get16(&b[body + 2]);
      rate = int(Get32(&b[body + 4]));
      bits = Get16(&b[body + 14]);
    } else if (!std::memcmp(&b[p], "data", 4)) {
      // A channel count of zero would make the frame size zero, and the loop below would never
      // advance.
      if (!channels || (bits != 8 && bits != 16)) return false;
      const std::size_t frame = std::size_t(channels) * std::size_t(bits / 8);
      out.clear();
      // An incomplete frame at the end of the chunk is ignored.
      for (std::size_t i = 0; i + frame <= len; i += frame) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          const std::uint8_t* q = &b[body + i + std::size_t(c) * std::size_t(bits / 8)];
          // Both depths map to -1 up to just below 1: in 8 bits, 0 gives -1 and 128 gives 0. The
          // int16 cast restores the sign, so 0xFFFF reads as -1 / 32768.
          sum += bits == 8 ? (float(q[0]) - 128.f) / 128.f : float(std::int16_t(Get16(q))) / 32768.f;
        }
        // Channels are averaged, not summed, so the mono result stays in range.
        out.push_back(sum / float(channels));
      }
      return true;
    }
    // RIFF chunks start at even offsets: a 5-byte body is followed by a pad byte and takes 6.
    p = body + len + (len & 1);
  }
  return false;
}

// Both rates must be positive. Each output sample is the mean of the input samples it spans: from
// 22050 to 11025 the step is 2 and pairs are averaged. When the rate goes up the window is one
// sample, so inputs are repeated.
Samples Resample(const Samples& in, int from, int to) {
  if (from == to || in.empty()) return in;
  const std::size_t n = std::size_t(double(in.size()) * to / from);
  Samples out(n);
  const double step = double(from) / to;
  // Box-filtered linear interpolation: enough to keep a voice clear at 11 kHz.
  for (std::size_t i = 0; i < n; ++i) {
    const double c = double(i) * step;
    const std::size_t a = std::size_t(c);
    double acc = 0;
    int k = 0;
    for (std::size_t j = a; j < std::min(in.size(), a + std::size_t(std::ceil(step))); ++j, ++k) acc += in[j];
    // An empty window, with its start past the end of the input, gives silence and not a division
    // by zero.
    out[i] = k ? float(acc / k) : 0.f;
  }
  return out;
}

Samples ChipClick(std::uint32_t seed) {
  Random rnd(seed);
  Samples s = Silence(0.12f);
  // Two knocks share one start: the body, and a shorter, brighter edge. 5200 Hz is just below half
  // the sample rate, 5512 Hz; a tone above that would fold back to a lower pitch.
  Knock(s, 0, 3100.f + 300.f * rnd.Unit(), 70.f, 0.5f, 1.f, rnd);
  Knock(s, 0, 5200.f, 110.f, 0.3f, 0.4f, rnd);
  Normalise(s, 0.8f);
  return s;
}

Samples ChipStack(int chips, std::uint32_t seed) {
  Random rnd(seed);
  // Starts are 45 ms apart but each chip adds 50 ms, and 0.12 s is left for the last one to ring.
  // Seven chips take 0.47 s, with the last starting by 0.28 s. Zero chips give 0.12 s of silence.
  Samples s = Silence(0.05f * float(chips) + 0.12f);
  for (int i = 0; i < chips; ++i) {
    const std::size_t at = std::size_t((0.045f * float(i) + 0.01f * rnd.Unit()) * kSampleRate);
    Knock(s, at, 2800.f + 700.f * rnd.Unit(), 75.f, 0.5f, 0.7f + 0.3f * rnd.Unit(), rnd);
  }
  Normalise(s, 0.8f);
  return s;
}

Samples CardSnap(std::uint32_t seed) {
  Random rnd(seed);
  Samples s = Silence(0.16f);
  // A swish of air followed by the card landing flat.
  float lp = 0, hp = 0, prev = 0;
  for (std::size_t i = 0; i < std::size_t(0.09f * kSampleRate); ++i) {
    const float t = float(i) / (0.09f * kSampleRate);
    // The squared sine is zero at both ends, so the swish fades in and out without a click.
    const float env = std::sin(kPi * t) * std::sin(kPi * t);
    const float n = rnd.Signed();
    lp += 0.3f * (n - lp);
    // The difference of successive low-passed values removes the rumble, leaving a band of airy
    // noise.
    hp = lp - prev;
    prev = lp;
    s[i] += 0.5f * env * hp * 3.f;
  }
  // The landing begins 5 ms before the swish ends, so the two run together.
  Knock(s, std::size_t(0.085f * kSampleRate), 900.f, 120.f, 0.85f, 1.f, rnd);
  Normalise(s, 0.75f);
  return s;
}

Samples Shuffle(std::uint32_t seed) {
  Random rnd(seed);
  Samples s = Silence(1.1f);
  // A riffle: many quick flicks speeding up, then the deck squared up.
  float t = 0.02f;
  int k = 0;
  while (t < 0.85f) {
    Knock(s, std::size_t(t * kSampleRate), 1500.f + 1500.f * rnd.Unit(), 260.f, 0.9f, 0.35f + 0.2f * rnd.Unit(), rnd);
    // The gap shrinks from about 22 ms to 10 ms as t nears 0.85, plus up to 4 ms of jitter. It
    // stays positive, so the loop ends.
    t += 0.022f - 0.012f * (t / 0.85f) + 0.004f * rnd.Unit();
    ++k;
  }
  Knock(s, std::size_t(0.92f * kSampleRate), 300.f, 40.f, 0.7f, 1.2f, rnd);
  // The buffer ends 0.1 s after this knock starts, when it has decayed to about 1% of its level.
  Knock(s, std::size_t(1.0f * kSampleRate), 280.f, 45.f, 0.7f, 0.9f, rnd);
  Normalise(s, 0.8f);
  return s;
}

Samples ButtonTick() {
  // The fixed seed gives the same tick on every call.
  Random rnd(166);
  Samples s = Silence(0.05f);
  Knock(s, 0, 2200.f, 150.f, 0.2f, 1.f, rnd);
  Normalise(s, 0.5f);
  return s;
}

// Notes start `note` seconds apart and ring on to the end of the buffer, so they overlap like
// struck bars. The extra 0.6 s lets the last one die away.
Samples Chime(const std::vector<float>& freqs, float note) {
  Samples s = Silence(note * float(freqs.size()) + 0.6f);
  for (std::size_t k = 0; k < freqs.size(); ++k) {
    const std::size_t at = std::size_t(note * float(k) * kSampleRate);
    for (std::size_t i = 0; at + i < s.size(); ++i) {
      const float t = float(i) / kSampleRate;
      // The second factor rises from 0 to 1 in 2.5 ms, which softens the attack.
      const float env = std::exp(-t * 4.f) * std::min(1.f, t * 400.f);
      const float f = freqs[k];
      // The third partial is slightly sharp, which gives a bell-like shimmer. It limits the pitch
      // too: 1760 Hz puts it at about 5298 Hz, still under half the sample rate.
      s[at + i] += env * (std::sin(2 * kPi * f * t) + 0.35f * std::sin(2 * kPi * 2 * f * t) +
                          0.12f * std::sin(2 * kPi * 3.01f * f * t));
    }
  }
  Normalise(s, 0.7f);
  return s;
}

Samples Fanfare() {
  return Chime({523.25f, 659.25f, 783.99f, 1046.5f, 783.99f, 1046.5f}, 0.11f);
}

Samples BlackjackCall() {
  // A quick rising run a fourth above the win fanfare, then the 3 to 2 being paid out.
  Samples s = Chime({698.46f, 880.f, 1046.5f, 1396.9f, 1760.f}, 0.07f);
  const Samples chips = ChipStack(7, 269);
  const std::size_t at = std::size_t(0.38f * kSampleRate);
  // With the present lengths the chips end at 0.85 s and the chime at 0.95 s, so this grows the
  // buffer only if either is changed.
  if (s.size() < at + chips.size()) s.resize(at + chips.size(), 0.f);
  for (std::size_t i = 0; i < chips.size(); ++i) s[at + i] += 0.6f * chips[i];
  Normalise(s, 0.75f);
  return s;
}

// ---- MIDI -----------------------------------------------------------------------------

namespace {
// MIDI variable-length number: seven bits per byte, high group first, top bit set on all but the
// last. 200 becomes 0x81 0x48, and 0 still takes one byte. Groups come out low first, hence the
// reversal through `buf`, whose five bytes cover 32 bits.
void VarLen(std::vector<std::uint8_t>& v, std::uint32_t x) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = std::uint8_t(x & 0x7F);
  while (x >>= 7) buf[n++] = std::uint8_t(0x80 | (x & 0x7F));
  while (n) v.push_back(buf[--n]);
}

struct Event {
  std::uint32_t tick;
  int order;  // note-offs before note-ons at one tick
  std::vector<std::uint8_t> bytes;
};
}  // namespace

std::vector<std::uint8_t> ComposeMidi(const MusicStyle& st) {
  constexpr int kPpq = 96;
  Random rnd(st.seed);
  std::vector<Event> ev;
  // Queues a note-on and its note-off together, so no note is left hanging.
  auto note = [&](int ch, std::uint32_t at, std::uint32_t len, int n, int vel) {
    // A data byte above 127 would be read as a status byte and derail the track.
    n = std::clamp(n, 0, 127);
    ev.push_back({at, 1, {std::uint8_t(0x90 | ch), std::uint8_t(n), std::uint8_t(vel)}});
    ev.push_back({at + len, 0, {std::uint8_t(0x80 | ch), std::uint8_t(n), 0}});
  };
  const int majorScale[7] = {0, 2, 4, 5, 7, 9, 11};
  const int minorScale[7] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = st.minor ? minorScale : majorScale;
  auto degree = [&](int d) {  // scale degree (any integer) to a semitone offset
    // Division rounds towards minus infinity so that negative degrees fall in the octave below: in
    // major, -1 gives octave -1 and step 6, 11 - 12 = -1 semitone. Degree 9 gives 4 + 12 = 16.
    const int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    return scale[((d % 7) + 7) % 7] + 12 * oct;
  };
  // I-vi-IV-V and ii-V-I flavoured progressions, chosen per four bars.
  const int progs[3][4] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {1, 4, 0, 5}};
  const std::uint32_t bar = 4 * kPpq;
  // Setup events are queued first with order 0, so the stable sort keeps them ahead of the notes
  // at tick 0.
  ev.push_back({0, 0, {0xC0, std::uint8_t(st.melodyProgram)}});
  ev.push_back({0, 0, {0xC1, std::uint8_t(st.padProgram)}});
  ev.push_back({0, 0, {0xC2, std::uint8_t(st.bassProgram)}});
  ev.push_back({0, 0, {0xB1, 7, 70}});
  ev.push_back({0, 0, {0xB0, 7, 100}});
  ev.push_back({0, 0, {0xB2, 7, 96}});
  int last = 4;
  for (int b = 0; b < st.bars; ++b) {
    const int root = progs[(b / 4) % 3][b % 4];
    const std::uint32_t t0 = std::uint32_t(b) * bar;
    // Pad: the triad held for the bar.
    for (int k = 0; k < 3; ++k) note(1, t0, bar - 4, st.key + degree(root + 2 * k), 58);
    // Bass: root and fifth walking.
    for (int beat = 0; beat < 4; ++beat) {
      // Beats count from 0, so the third plays the tone four scale degrees above the root.
      const int d = beat == 2 ? root + 4 : (beat == 3 ? root + 2 * (rnd.Below(2)) : root);
      note(2, t0 + std::uint32_t(beat) * kPpq, kPpq - 10, st.key - 24 + degree(d), beat == 0 ? 96 : 80);
    }
    // Drums (channel 10): a light ride and brush pattern.
    for (int e = 0; e < 8; ++e) {
      // Swing delays the off-beat eighths by 16 of their 48 ticks, giving a long-short feel.
      const std::uint32_t sw = (st.swing && (e & 1)) ? kPpq / 6 : 0;
      note(9, t0 + std::uint32_t(e) * kPpq / 2 + sw, kPpq / 4, 51, e % 2 ? 50 : 70);
      if (e == 2 || e == 6) note(9, t0 + std::uint32_t(e) * kPpq / 2, kPpq / 4, 38, 40);
    }
    note(9, t0, kPpq / 4, 36, 70);
    // Melody: chord tones on strong beats, steps between, a rest now and then.
    std::uint32_t t = 0;
    while (t < bar) {
      const std::uint32_t len = (rnd.Below(3) == 0) ? kPpq : kPpq / 2;
      const bool strong = t % kPpq == 0;
      // `last` and `target` are scale degrees. Moves of 7 are octaves, so folding keeps the chord
      // tone: from 4, a target of 12 drops to 5. The range tests then hold the line within degrees
      // 3 to 13.
      int target = strong ? root + 2 * rnd.Below(3) + 7 : last + (rnd.Below(2) ? 1 : -1);
      while (target - last > 4) target -= 7;
      while (last - target > 4) target += 7;
      if (target < 3) target += 7;
      if (target > 13) target -= 7;
      last = target;
      const std::uint32_t sw = (st.swing && !strong) ? kPpq / 6 : 0;
      // The swing delay is taken off the length, so the note still ends 8 ticks before the next
      // step. A rest skips only the sound; `last` and `t` move on regardless.
      if (rnd.Below(7) != 0) note(0, t0 + t + sw, len - 8 - sw, st.key + degree(target), 84 + rnd.Below(16));
      t += len;
    }
  }
  // The last bar ends on the tonic so the loop closes.
  const std::uint32_t end = std::uint32_t(st.bars) * bar;
  // Note-offs go first at a shared tick, or the end of one note would cut off a repeat of the same
  // pitch.
  std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<std::uint8_t> trk;
  // Tempo.
  const std::uint32_t uspq = 60000000u / std::uint32_t(st.tempo);
  trk.insert(trk.end(), {0x00, 0xFF, 0x51, 0x03, std::uint8_t(uspq >> 16), std::uint8_t(uspq >> 8), std::uint8_t(uspq)});
  std::uint32_t now = 0;
  for (const Event& e : ev) {
    VarLen(trk, e.tick - now);
    now = e.tick;
    trk.insert(trk.end(), e.bytes.begin(), e.bytes.end());
  }
  // A quarter note begun on the last eighth is released after the final bar line. The track then
  // ends at that release, since the unsigned difference would wrap.
  VarLen(trk, end > now ? end - now : 0);
  trk.insert(trk.end(), {0xFF, 0x2F, 0x00});
  // MIDI numbers are big-endian, unlike the RIFF ones. This header says format 0, one track and 96
  // ticks per quarter.
  std::vector<std::uint8_t> v = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, kPpq};
  v.insert(v.end(), {'M', 'T', 'r', 'k'});
  const std::uint32_t n = std::uint32_t(trk.size());
  v.insert(v.end(), {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
  v.insert(v.end(), trk.begin(), trk.end());
  return v;
}

std::vector<std::uint8_t> MusicFile(const std::vector<std::uint8_t>& midi, std::int32_t category,
                                    const std::string& firstText, const std::string& title) {
  std::vector<std::uint8_t> v = midi;
  const std::size_t start = v.size();
  Put32(v, std::uint32_t(category));
  v.insert(v.end(), firstText.begin(), firstText.end());
  v.push_back(0);
  v.insert(v.end(), title.begin(), title.end());
  v.push_back(0);
  // The length leaves out its own four bytes, so a reader can take the last four bytes and step
  // back to the category. Texts "ab" and "c" give 4 + 3 + 2 = 9. A NUL inside a text would end it
  // early for such a reader.
  Put32(v, std::uint32_t(v.size() - start));
  return v;
}

}  // namespace art

namespace art {

Samples BallDrop(std::uint32_t seed) {
  Random rnd(seed);
  Samples s = Silence(0.16f);
  // A hard bounce off the fret, a smaller one, and the ball settling in the pocket.
  Knock(s, 0, 3400.f, 90.f, 0.4f, 1.f, rnd);
  Knock(s, std::size_t(0.055f * kSampleRate), 2600.f, 110.f, 0.4f, 0.6f, rnd);
  Knock(s, std::size_t(0.1f * kSampleRate), 1900.f, 140.f, 0.5f, 0.35f, rnd);
  Normalise(s, 0.8f);
  return s;
}

namespace {
// Filtered noise with regular soft ticks: a ball running over wood. Ticks every
// `tick` seconds so that the loop keeps its rhythm across the seam.
Samples Rolling(float seconds, float tick, float tone, float brightness, std::uint32_t seed) {
  Random rnd(seed);
  const std::size_t length = std::size_t(seconds * kSampleRate);
  // The extra 0.08 s is the tail that LoopSeamless folds into the start, so `seconds` must be no
  // shorter than that.
  const std::size_t fade = std::size_t(0.08f * kSampleRate);
  Samples s(length + fade, 0.f);
  float lp = 0, lp2 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    lp += brightness * (rnd.Signed() - lp);
    lp2 += 0.2f * (lp - lp2);
    const float t = float(i) / kSampleRate;
    // The hum swells and fades once per tick, between 0.2 and 1 of its level, tying it to the
    // knocks.
    s[i] = 0.5f * lp2 + 0.08f * std::sin(2 * kPi * tone * t) * (0.6f + 0.4f * std::sin(2 * kPi * t / tick));
  }
  // Ticks continue through the tail, so the cross-fade has them on both sides.
  for (float t = 0.f; t < seconds + 0.08f; t += tick)
    Knock(s, std::size_t(t * kSampleRate), 1800.f + 400.f * rnd.Unit(), 220.f, 0.7f, 0.25f, rnd);
  Normalise(s, 0.6f);
  // The fade weights add up to 1, so blending after Normalise cannot exceed the peak.
  return LoopSeamless(s, length);
}
}  // namespace

Samples BallRolling(float seconds, std::uint32_t seed) { return Rolling(seconds, 0.141f, 180.f, 0.35f, seed); }
// Compared with rolling, the ticks come about twice as often, with a higher hum and brighter
// noise.
Samples BallSpinning(float seconds, std::uint32_t seed) { return Rolling(seconds, 0.0685f, 320.f, 0.6f, seed); }

}  // namespace art
