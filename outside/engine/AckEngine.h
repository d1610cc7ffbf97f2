#pragma once
// The walk-through engine's interface: its structure, the sequence record, the wall codes and
// flags, and the entry points Norrow1.dll exports by name (functions and data). The floor
// binds them at run time; the engine and the hall generator share the rest.
#include <cstddef>
#include <cstdint>

namespace ack {

constexpr int kGrid = 64;                 // cells per side
constexpr int kCells = kGrid * kGrid;     // cells in the map
constexpr int kUnit = 64;                 // engine units per cell
constexpr int kTurn = 1800;               // angle units per full turn
constexpr int kMaxObjects = 255;          // slots 1 .. 254
constexpr int kMaxBitmaps = 256;
constexpr int kMaxSequenceBitmaps = 32;
constexpr int kViewWidth = 320, kViewHeight = 200;
constexpr int kBackColumns = 640, kBackRows = 100;
constexpr std::size_t kStructureRequest = 59608;  // what the floor asks _AckMalloc for

// Wall codes: the low byte is the wall bitmap; a door slides open; a panel is drawn with
// colour 0 see-through and can be walked through; the railing is a see-through panel that
// blocks.
constexpr std::uint16_t kDoorBit = 0x100;
constexpr std::uint16_t kPanelBit = 0x800;
constexpr std::uint16_t kRailing = 2308;

// System flags.
constexpr std::uint16_t kNoFloors = 0x4000, kNoCeiling = 0x2000, kSingleBitmap = 0x0800;

// Object flags.
constexpr std::uint8_t kShowOnce = 0x08, kMultiView = 0x10, kMoveable = 0x20, kAnimate = 0x40, kPassable = 0x80;

// Engine result codes beyond the floor's own (negative) ones.
constexpr int kErrNoResource = 10, kErrBadResource = 11, kErrNoMemory = 12, kErrBadArgument = 13;

}  // namespace ack

extern "C" {

// One sequence of an object (create, destroy, walk, attack, interact): bitmaps[view * frames + frame].
struct OBJSEQ {
  int flags;
  int views;
  int frames;
  int bitmaps[ack::kMaxSequenceBitmaps];
};

struct NEWOBJECT {
  std::int16_t x, y;       // engine units, the centre of its cell
  std::uint8_t Flags;      // of the active sequence
  std::uint8_t Speed;      // engine calls per animation frame
  std::uint8_t Active;     // 1 once a sequence is set up
  std::uint8_t CurSeq;     // 1 .. 5
  std::uint8_t Frame, Timer, Shown, Pad;
  OBJSEQ Seq[6];
};

struct DOORSTATE {
  std::int16_t Index;      // grid index, -1 free
  std::uint8_t Axis;       // 0 x-grid, 1 y-grid
  std::uint8_t Open;       // 0 closed .. 64 open
  std::int8_t Dir;         // +1 opening, -1 closing, 0 still
  std::uint8_t Hold;       // frames left fully open
  std::uint8_t Pad[2];
};

struct ACKENG {
  std::int16_t xPlayer, yPlayer, PlayerAngle;
  std::int16_t DoorSpeed, MoveStep;        // the two settings after the angle
  std::uint8_t TopColor, BottomColor, FloorBitmap, CeilBitmap, LightFlag, bmLoadType;
  std::uint16_t SysFlags;
  std::int16_t WinStartX, WinStartY, WinEndX, WinEndY;
  std::uint8_t* ScreenBuffer;              // 320 bytes a row, top-down
  std::uint16_t xGrid[ack::kCells];        // (row, col): the west edge of cell (col, row)
  std::uint16_t yGrid[ack::kCells];        // (row, col): the north edge of cell (col, row)
  NEWOBJECT* ObjList[ack::kMaxObjects];
  std::uint8_t* bMaps[ack::kMaxBitmaps];   // wall bitmaps, 64 x 64 column by column
  std::uint8_t* oMaps[ack::kMaxBitmaps];   // object bitmaps, the same
  DOORSTATE Doors[32];
};

// Function types of the entry points, as the floor binds them.
using AckMallocFn = void* (*)(std::size_t);
using AckFreeFn = void (*)(void*);
using AckOpenResourceFn = int (*)(const char*);
using AckCloseResourceFn = void (*)();
using AckInitializeFn = int (*)(ACKENG*);
using AckRegisterStructureFn = void (*)(ACKENG*);
using AckReadMapFileFn = int (*)(ACKENG*, int);
using AckLoadWallFn = int (*)(ACKENG*, int, int);
using AckLoadObjectFn = int (*)(ACKENG*, int, int);
using AckCreateObjectFn = int (*)(ACKENG*, int);
using AckSetupObjectFn = int (*)(ACKENG*, int, int, OBJSEQ*);
using AckReadiffFn = unsigned char* (*)(int);
using AckBuildViewFn = void (*)();
using AckMovePOVFn = int (*)(int, int);
using AckCheckDoorOpenFn = int (*)(int, int, int);
using AckCheckObjectMovementFn = void (*)();

}  // extern "C"

static_assert(sizeof(ACKENG) <= ack::kStructureRequest, "the floor allocates the structure at its set size");
