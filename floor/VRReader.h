#pragma once
// The walk-through hall's description reader: a line-oriented text (CR ends a line, LF is
// skipped, at most 200 characters kept, ";" comments) whose keywords set the engine's values
// and load its map, walls and objects. The reader works on a byte source and an engine sink
// so that it can be run against the real engine or a recording one.
#include <string>

namespace halvane::vr {

// Codes of the reader itself; the engine's own codes are passed through.
enum ReaderCode {
  kWallWithoutComma = -1,
  kObjectBitmapWithoutComma = -2,
  kBadObjectNumber = -3,
  kNoSpeed = -4,
  kNoSequenceOrViews = -5,
  kTooFewViews = -6,
  kTooFewFrames = -7,
  kTooManyImages = -8,
  kNoBitmaps = -9,
  kNoBackdrop = 8,
};

constexpr int kMaxLine = 200;
constexpr int kMaxSequenceBitmaps = 32;

struct ObjectSequence {
  int flags = 0;
  int views = 0;
  int frames = 0;
  int count = 0;  // bitmap numbers read
  int bitmaps[kMaxSequenceBitmaps] = {};
};

// Where the description comes from: the open resource file at the description's start.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int Next() = 0;  // a byte, or -1 at the end of the data
  virtual long Tell() = 0;
  virtual void Seek(long position) = 0;
};

// What the description sets and calls.
enum class Value { XPlayer, YPlayer, PlayerAngle, TopColor, BottomColor, CeilBitmap, FloorBitmap, Shading,
                   LoadType, Resolution };

class HallSink {
 public:
  virtual ~HallSink() = default;
  virtual void Set(Value what, int value) = 0;
  virtual void SetSysFlag(unsigned flag, bool on) = 0;
  virtual int ReadMapFile(int resource) = 0;
  virtual int LoadWall(int wall, int resource) = 0;
  virtual int LoadObject(int bitmap, int resource) = 0;
  virtual int CreateObject(int number) = 0;
  virtual void SetObjectSpeed(int number, int speed) = 0;
  virtual int SetupObject(int number, int sequence, const ObjectSequence& record) = 0;
};

// The values the floor keeps from the description.
struct HallValues {
  int mapResource = 0;
  int paletteResource = 0;
  int screenBack = 0;
  int scrollBack = 0;
  int currentObject = 0;
  int lines = 0;
};

// Reads to "END:" or the end of the data: 0, or the first non-zero code.
int ReadInfoFile(ByteSource& in, HallSink& engine, HallValues* values);
// One line of an object description (the current object in values).
int ReadObjectDescription(const std::string& line, HallSink& engine, HallValues* values);

}  // namespace halvane::vr
