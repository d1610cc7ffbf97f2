#pragma once
// The walk-through's decisions as plain functions: the hall's station and object tables, the
// chooser's buttons, the path search and the automatic walk, the movement step, steering,
// the two-sided walls, the saved position, the backdrop columns and the identity palette.
#include <cstdint>
#include <string>
#include <vector>

namespace halvane::vr {

constexpr int kGrid = 64;
constexpr int kUnit = 64;
constexpr int kTurn = 1800;
constexpr int kMaxStationCells = 4096;
constexpr int kHelpObject = 36;

struct Cell {
  int x, y;
  bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

struct Station {
  int x, y, object;
};
// The walk targets, one per object (37), then the end entry with object -1.
extern const Station kStationTable[38];
// The station cells in object order (109), then the end entry.
std::vector<Station> StationCells();
// The first station cell equal to the cell: its object, or -1.
int StationObjectAt(const std::vector<Station>& cells, Cell cell);

// The game each hall object belongs to.
struct ObjectGame {
  const char* file;
  int variant;
};
ObjectGame GameOfObject(int object);  // objects 0 .. 35
struct ListedGame {
  std::string file;
  int variant;
};
// The first listed game with the object's file (ignoring case) and variant, or -1.
int GameIndexForObject(int object, const std::vector<ListedGame>& list);

// The three-dimensional chooser's buttons.
struct ChooserButton {
  unsigned id;
  const char* picture;
  int x, y;
  int station;        // left click walks to kStationTable[station + 1]; -1 none
  int rightObject;    // right click opens this object at once; -1 none
};
extern const ChooserButton kChooserButtons[14];
const ChooserButton* ChooserButtonById(unsigned id);

// The breadth-first path from `from` to `to` over the wall grids (x-grid entry (row, col) the
// west edge of cell (col, row), y-grid entry the north edge), cells in `blocked` excluded:
// the cells after `from` up to and including `to`. False when unreachable.
bool FindPath(const std::uint16_t* xGrid, const std::uint16_t* yGrid, const std::vector<bool>& blocked, Cell from,
              Cell to, std::vector<Cell>* path);
bool CrossingOpen(std::uint16_t code);

// The angles of the turn toward `heading` in steps of 40 by the shorter way, ending on it.
std::vector<int> TurnSteps(int angle, int heading);
int HeadingOf(int dx, int dy);
// Frame 1..4 of a step from cell `from` by (dx, dy): the player's position.
void FramePosition(Cell from, int dx, int dy, int frame, int* x, int* y);

// Movement: the flags and speeds, and one step of them.
struct Motion {
  bool forward = false, back = false, left = false, right = false, fast = false;
  bool tab = false, shift = false, escape = false;
  int forwardSpeed = 0, turnSpeed = 0;
};
struct StepResult {
  int angle;          // the new view angle
  int distance;
  int moves;          // 0 .. 2: back, then forward
  int moveAngles[2];
};
StepResult MovementStep(Motion& m, int angle);
// A mouse press or drag at (mx, my) of a w x h view: the flags it sets; true when it set any.
bool Steer(Motion& m, int mx, int my, int w, int h);

// The two-sided wall panels for a player in this column (the x-grid, 64 entries a row).
void SetTwoSidedWalls(std::uint16_t* xGrid, int playerColumn);

bool ValidSavedPosition(int x, int y, int angle);

// The backdrop's 640 columns of 100 bytes from a 320 x 200 picture after its 4-byte header.
void FillBackdrop(const unsigned char* picture, unsigned char* const* columns);

// The identity palette from the engine's 6-bit colours: with no static colours every entry
// reserved but black 0 and white 255; else the first and last n the system's.
struct PaletteColour {
  std::uint8_t r, g, b, flags;
};
constexpr std::uint8_t kReserved = 0x01;
void ColourTable(const unsigned char* rgb6, PaletteColour* table);
void IdentityPalette(const PaletteColour* table, bool noStatic, int staticCount, const PaletteColour* system,
                     PaletteColour* out);

}  // namespace halvane::vr
