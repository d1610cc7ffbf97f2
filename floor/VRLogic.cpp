/*
 * Holds the hall's fixed tables and the calculations behind walking through it; the functions keep
 * no state between calls and work on what the caller passes. A cell leads to an object through the
 * station cells, the object to a game file and variant, and those to an index in the caller's game
 * list. For an automatic walk, FindPath gives the cells, HeadingOf and TurnSteps the turns, and
 * FramePosition the points between two cells. For a steered walk, Steer sets flags and speeds in a
 * Motion, which MovementStep turns into an angle and moves. A full turn is 1800 and a cell is 64
 * units wide.
 */
#include "floor/VRLogic.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace halvane::vr {

// Row n describes object n, and StationCells relies on that order, so rows cannot be moved or
// inserted freely.
const Station kStationTable[38] = {
    {36, 11, 0},  {39, 14, 1},  {36, 17, 2},  {24, 17, 3},  {21, 14, 4},  {24, 11, 5},  {33, 20, 6},  {30, 23, 7},
    {27, 20, 8},  {48, 14, 9},  {45, 17, 10}, {42, 14, 11}, {49, 23, 12}, {46, 20, 13}, {49, 17, 14}, {49, 32, 15},
    {46, 29, 16}, {49, 26, 17}, {49, 41, 18}, {46, 38, 19}, {49, 35, 20}, {49, 50, 21}, {46, 47, 22}, {49, 44, 23},
    {40, 52, 24}, {43, 49, 25}, {46, 52, 26}, {31, 52, 27}, {34, 49, 28}, {37, 52, 29}, {22, 52, 30}, {25, 49, 31},
    {28, 52, 32}, {13, 52, 33}, {16, 49, 34}, {19, 52, 35}, {14, 2, 36},  {0, 0, -1}};

// In each row with a station, rightObject is station + 1, so both clicks concern the same object:
// the first button has station 9, which leads to row 10 of the station table, and right object 10.
const ChooserButton kChooserButtons[14] = {
    {500, "Ombrel.bmp", 17, 12, 9, 10},     {506, "SlStraw.bmp", 17, 480, 0, 1},
    {502, "Stud.bmp", 146, 12, 15, 16},     {507, "SlGal.bmp", 146, 480, 3, 4},
    {501, "Roul.bmp", 275, 12, 21, 22},     {508, "SlTrsre.bmp", 275, 480, 6, 7},
    {510, "Ride.bmp", 404, 12, 24, 25},     {505, "Keno.bmp", 404, 480, 30, 31},
    {504, "Sarvelc.bmp", 533, 12, 18, 19},  {509, "Chuck.bmp", 533, 480, 27, 28},
    {503, "Quarnel.bmp", 662, 12, 12, 13},  {511, "Scratch.bmp", 662, 480, 33, 34},
    {600, "BtnHelp.bmp", 7, 234, 35, 36},   {601, "BtnExit.bmp", 731, 234, -1, -1},
};

const ChooserButton* ChooserButtonById(unsigned id) {
  for (const ChooserButton& b : kChooserButtons)
    if (b.id == id) return &b;
  return nullptr;
}

std::vector<Station> StationCells() {
  // Objects whose three cells run along x; the others run along y; the help desk is one cell.
  static const int alongX[] = {0, 2, 3, 5, 7, 10, 12, 14, 15, 17, 18, 20, 21, 23, 25, 28, 31, 34};
  std::vector<Station> cells;
  for (int o = 0; o < kHelpObject; ++o) {
    // The table holds the middle cell of the three. Object 0 at (36, 11) covers x 35 to 37 in row
    // 11; object 1 at (39, 14) covers y 13 to 15 in column 39.
    const Station& t = kStationTable[o];
    const bool x = std::find(std::begin(alongX), std::end(alongX), o) != std::end(alongX);
    for (int d = -1; d <= 1; ++d) cells.push_back(x ? Station{t.x + d, t.y, o} : Station{t.x, t.y + d, o});
  }
  cells.push_back({14, 2, kHelpObject});
  cells.push_back({0, 0, -1});
  return cells;
}

int StationObjectAt(const std::vector<Station>& cells, Cell cell) {
  for (const Station& s : cells) {
    // The end entry has coordinates (0, 0), so the test comes before the comparison; otherwise
    // cell (0, 0) would match it.
    if (s.object < 0) break;
    if (s.x == cell.x && s.y == cell.y) return s.object;
  }
  return -1;
}

ObjectGame GameOfObject(int object) {
  static const ObjectGame games[12] = {{"Slots.ocx", 0},  {"Slots.ocx", 1},    {"Slots.ocx", 2},   {"Ombrel.ocx", 0},
                                       {"Quarnel.ocx", 0}, {"Kastrel.ocx", 0}, {"Sarvel.ocx", 0},  {"Roulette.ocx", 0},
                                       {"Ride.ocx", 0},    {"Chuck.ocx", 0},   {"Keno.ocx", 0},    {"Scratch.ocx", 0}};
  if (object < 0 || object >= 36) return {"", -1};
  // Three neighbouring objects share one game: object 10 gives 10 / 3 = 3, Ombrel.ocx. The help
  // desk, object 36, is turned away above with variant -1.
  return games[object / 3];
}

int GameIndexForObject(int object, const std::vector<ListedGame>& list) {
  const ObjectGame g = GameOfObject(object);
  if (g.variant < 0) return -1;
  const std::string want = g.file;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& f = list[i].file;
    // Equal lengths are required first, which keeps want[k] in range in the loop below.
    if (f.size() != want.size() || list[i].variant != g.variant) continue;
    bool same = true;
    for (std::size_t k = 0; k < f.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(f[k])) == std::tolower(static_cast<unsigned char>(want[k]));
    if (same) return int(i);
  }
  return -1;
}

// Code 2308 is 0x904, so it carries the 0x100 bit and would pass as open without the exception.
bool CrossingOpen(std::uint16_t code) { return code == 0 || ((code & 0x100) && code != 2308); }

bool FindPath(const std::uint16_t* xGrid, const std::uint16_t* yGrid, const std::vector<bool>& blocked, Cell from,
              Cell to, std::vector<Cell>* path) {
  path->clear();
  // Already being there counts as success with an empty path, even before the bounds are checked.
  if (from == to) return true;
  auto inside = [](Cell c) { return c.x >= 0 && c.y >= 0 && c.x < kGrid && c.y < kGrid; };
  if (!inside(from) || !inside(to)) return false;
  // -2 marks a cell not yet reached and -1 the start; any other value is the index of the cell it
  // was reached from.
  std::vector<int> parent(kGrid * kGrid, -2);
  std::deque<Cell> queue{from};
  parent[from.y * kGrid + from.x] = -1;
  while (!queue.empty()) {
    const Cell c = queue.front();
    queue.pop_front();
    // A cell stores its west and north edges, so a step east or south reads the neighbour's entry:
    // east from (5, 3) looks at xGrid[3 * 64 + 6]. At the grid's border the code is 1, which
    // CrossingOpen refuses, so nothing is read past the end.
    const struct { int dx, dy; std::uint16_t code; } steps[4] = {
        {-1, 0, xGrid[c.y * kGrid + c.x]},
        {1, 0, c.x + 1 < kGrid ? xGrid[c.y * kGrid + c.x + 1] : std::uint16_t(1)},
        {0, -1, yGrid[c.y * kGrid + c.x]},
        {0, 1, c.y + 1 < kGrid ? yGrid[(c.y + 1) * kGrid + c.x] : std::uint16_t(1)},
    };
    for (const auto& s : steps) {
      const Cell n{c.x + s.dx, c.y + s.dy};
      if (!inside(n) || !CrossingOpen(s.code)) continue;
      const int i = n.y * kGrid + n.x;
      // Cells beyond the end of a short blocked list count as free. A blocked target is never
      // reached, while a blocked start does not matter.
      if (parent[i] != -2 || (i < int(blocked.size()) && blocked[std::size_t(i)])) continue;
      parent[i] = c.y * kGrid + c.x;
      if (n == to) {
        // The parents lead back from the target and stop before the start, hence the reversal.
        // Breadth-first order makes this a path with the fewest steps.
        for (int at = i; at != from.y * kGrid + from.x; at = parent[at]) path->push_back({at % kGrid, at / kGrid});
        std::reverse(path->begin(), path->end());
        return true;
      }
      queue.push_back(n);
    }
  }
  return false;
}

int HeadingOf(int dx, int dy) {
  // dx takes precedence over dy, and (0, 0) falls through to 1350.
  if (dx > 0) return 0;
  if (dx < 0) return 900;
  return dy > 0 ? 450 : 1350;
}

std::vector<int> TurnSteps(int angle, int heading) {
  std::vector<int> out;
  angle = ((angle % kTurn) + kTurn) % kTurn;
  while (angle != heading) {
    const int diff = heading - angle;
    int step = diff > 0 ? 40 : -40;
    // More than half a turn is shorter the other way. From 100 to 1350 the difference is 1250, so
    // the angle goes down: 60, 20, 1780 and on to 1380, then 1350. At exactly 900 the sign of the
    // difference decides.
    if (diff > 900 || diff < -900) step = -step;
    const int left = step > 0 ? (heading - angle + kTurn) % kTurn : (angle - heading + kTurn) % kTurn;
    // The last step is cut short to land on the heading, without which the loop could step over it
    // for ever.
    angle = left <= 40 ? heading : (angle + step + kTurn) % kTurn;
    out.push_back(angle);
  }
  return out;
}

void FramePosition(Cell from, int dx, int dy, int frame, int* x, int* y) {
  // Frames 1 and 3 lie one unit further on whichever way the walk goes. From column 3 with dx = 1,
  // frame 1 is at x 241 and frame 4 at 288, the centre of column 4.
  const int odd = frame % 2;
  *x = kUnit * from.x + kUnit / 2 + (dx ? 16 * frame * dx + odd : 0);
  *y = kUnit * from.y + kUnit / 2 + (dy ? 16 * frame * dy + odd : 0);
}

StepResult MovementStep(Motion& m, int angle) {
  // Speeds are held within their limits when a step is taken as well as after it, so a step
  // moves 16 to 32 units (32 to 48 fast).
  m.forwardSpeed = std::clamp(m.forwardSpeed, 0, 16);
  m.turnSpeed = std::clamp(m.turnSpeed, 0, 90);
  StepResult r{angle, (m.fast ? 32 : 16) + m.forwardSpeed, 0, {0, 0}};
  if (m.left) {
    // A turn is 30 to 120, so one correction by a full turn is enough for an angle within 0 to
    // 1799. Left and right together cancel out.
    r.angle -= m.turnSpeed + 30;
    if (r.angle < 0) r.angle += kTurn;
  }
  if (m.right) {
    r.angle += m.turnSpeed + 30;
    if (r.angle > kTurn - 1) r.angle -= kTurn;
  }
  // Moves use the angle after the turn. Turning right from 1700 at speed 90 gives 1820, wrapped to
  // 20, and a move back then goes along 920.
  if (m.back) r.moveAngles[r.moves++] = r.angle + 900 >= kTurn ? r.angle - 900 : r.angle + 900;
  if (m.forward) r.moveAngles[r.moves++] = r.angle;
  m.forwardSpeed = std::clamp(m.forwardSpeed - 3, 0, 16);
  m.turnSpeed = std::clamp(m.turnSpeed - 3, 0, 90);
  return r;
}

bool Steer(Motion& m, int mx, int my, int w, int h) {
  // Flags are set afresh, so a point in the middle of the view stops the motion and gives false.
  // Speeds are kept and build up by 5 a call, against the 3 that MovementStep takes off.
  m.forward = m.back = m.left = m.right = m.fast = m.tab = m.shift = m.escape = false;
  bool any = false;
  if (my < 60) m.forward = true, m.forwardSpeed += 5, any = true;
  if (my > h - 60) m.back = true, m.forwardSpeed += 5, any = true;
  if (mx < 60) m.left = true, m.turnSpeed += 5, any = true;
  if (mx > w - 60) m.right = true, m.turnSpeed += 5, any = true;
  return any;
}

void SetTwoSidedWalls(std::uint16_t* xGrid, int column) {
  const struct { int c; std::uint16_t a, b; } panels[] = {{10, 2350, 2351}, {11, 2350, 2351}, {23, 2356, 2357}, {24, 2356, 2357}};
  for (const auto& p : panels) {
    // The panel is the west edge of column p.c, so a player in that column is already past it. In
    // column 10 the panel at 10 has its two codes swapped between rows 5 and 6, while the one at
    // 11 has not.
    const bool beyond = column > p.c - 1;
    xGrid[5 * kGrid + p.c] = beyond ? p.b : p.a;
    xGrid[6 * kGrid + p.c] = beyond ? p.a : p.b;
  }
}

// 4095 is the last unit of 64 cells of 64.
bool ValidSavedPosition(int x, int y, int angle) { return x >= 0 && x <= 4095 && y >= 0 && y <= 4095 && angle >= 0; }

void FillBackdrop(const unsigned char* picture, unsigned char* const* columns) {
  const unsigned char* p = picture + 4;
  for (int c = 0; c < 640; ++c) {
    // The upper half of the picture fills columns 0 to 319 and the lower half 320 to 639: column
    // 325 starts at pixel 100 * 320 + 5.
    const int x = c < 320 ? c : c - 320, top = c < 320 ? 0 : 100;
    for (int r = 0; r < 100; ++r) columns[c][r] = p[(top + r) * 320 + x];
  }
}

void ColourTable(const unsigned char* rgb6, PaletteColour* table) {
  for (int i = 0; i < 256; ++i)
    table[i] = PaletteColour{std::uint8_t(rgb6[i * 3] * 4), std::uint8_t(rgb6[i * 3 + 1] * 4),
                             std::uint8_t(rgb6[i * 3 + 2] * 4), 0};
}

void IdentityPalette(const PaletteColour* table, bool noStatic, int staticCount, const PaletteColour* system,
                     PaletteColour* out) {
  for (int i = 0; i < 256; ++i) out[i] = PaletteColour{table[i].r, table[i].g, table[i].b, kReserved};
  // The system's colours are not read in this case.
  if (noStatic) {
    out[0] = PaletteColour{0, 0, 0, 0};
    out[255] = PaletteColour{255, 255, 255, 0};
    return;
  }
  // At 128 the two ends just meet. A count of 10 covers entries 0 to 9 and 246 to 255.
  const int n = std::clamp(staticCount, 0, 128);
  for (int i = 0; i < n; ++i) {
    out[i] = PaletteColour{system[i].r, system[i].g, system[i].b, 0};
    out[255 - i] = PaletteColour{system[255 - i].r, system[255 - i].g, system[255 - i].b, 0};
  }
}

}  // namespace halvane::vr
