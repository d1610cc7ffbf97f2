// The walk-through hall's description reader on any text: the reader against an engine that
// accepts everything or refuses by the input's first byte, the position kept across the calls
// that read the file, every sequence record within its bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "floor/VRReader.h"

namespace {

using namespace halvane::vr;

class Source : public ByteSource {
 public:
  Source(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int Next() override { return at_ < size_ ? data_[at_++] : -1; }
  long Tell() override { return long(at_); }
  void Seek(long p) override { at_ = p < 0 ? size_ : std::size_t(p); }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

class Engine : public HallSink {
 public:
  Engine(Source& in, int refuse) : in_(in), refuse_(refuse) {}
  void Set(Value, int) override {}
  void SetSysFlag(unsigned, bool) override {}
  int ReadMapFile(int) override { return Read(); }
  int LoadWall(int, int) override { return Read(); }
  int LoadObject(int, int) override { return Read(); }
  int CreateObject(int n) override {
    if (n < 1 || n > 254) __builtin_trap();
    return Answer();
  }
  void SetObjectSpeed(int, int) override {}
  int SetupObject(int, int seq, const ObjectSequence& r) override {
    if (seq < 1 || seq > 5 || r.views < 1 || r.frames < 1 || r.views * r.frames > kMaxSequenceBitmaps || r.count < 1 ||
        r.count > kMaxSequenceBitmaps)
      __builtin_trap();
    return Answer();
  }

 private:
  // An engine call that reads another resource moves the file position.
  int Read() {
    in_.Seek(0);
    return Answer();
  }
  int Answer() { return ++calls_ == refuse_ ? 99 : 0; }
  Source& in_;
  int refuse_, calls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Source in(data + 1, size - 1);
  Engine engine(in, data[0] % 16);
  HallValues values;
  const int r = ReadInfoFile(in, engine, &values);
  if (r != 0 && r != 99 && (r < -9 || r > -1)) __builtin_trap();
  std::string line(reinterpret_cast<const char*>(data), size);
  ReadObjectDescription(line.substr(0, line.find('\0')), engine, &values);
  return 0;
}
