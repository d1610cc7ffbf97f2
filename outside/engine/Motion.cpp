// Norrow1's movement: the player's moves with collision against walls, closed doors and
// solid objects; doors that slide open and close again; the objects' animation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "outside/engine/EngineState.h"

using namespace ack;
using namespace ack::engine;

namespace ack::engine {

// The axis must match too, because both grids number their edges 0 to 4095. Null means the door
// has no slot, which is how a fully closed door is kept.
DOORSTATE* FindDoor(ACKENG* ae, int axis, int index) {
  for (DOORSTATE& d : ae->Doors)
    if (d.Index == index && d.Axis == axis) return &d;
  return nullptr;
}

bool Passable(const ACKENG* ae, int axis, int index) {
  const std::uint16_t code = axis == 0 ? ae->xGrid[index] : ae->yGrid[index];
  if (!code) return true;
  // Must come before the bit tests: 2308 is 0x904, which carries both the panel and the door bit,
  // and would pass as a panel.
  if (code == kRailing) return false;
  if (code & kPanelBit) return true;
  if (code & kDoorBit) {
    const DOORSTATE* d = FindDoor(const_cast<ACKENG*>(ae), axis, index);
    // A door lets the player through from three quarters open, before it has finished sliding.
    return d && d->Open >= 48;
  }
  return false;
}

const std::uint8_t* ObjectBitmap(const ACKENG* ae, const NEWOBJECT* o, float viewerX, float viewerY) {
  const OBJSEQ& s = o->Seq[o->CurSeq];
  if (s.views < 1 || s.frames < 1) return nullptr;
  int view = 0;
  if ((o->Flags & kMultiView) && s.views > 1) {
    // View 0 faces +x; the others follow round the object as the angle grows.
    float a = std::atan2(viewerY - o->y, viewerX - o->x) * kTurn / 6.2831853f;
    // atan2 gives negative angles for half of the circle; the view number needs 0 to a full turn.
    if (a < 0) a += kTurn;
    // Half a view is added so that each view is centred on its direction. With 8 views of 225
    // units, angle 100 gives view 0, 120 gives view 1, and 1750 wraps round to view 0.
    view = int((a + kTurn / (2.f * s.views)) * s.views / kTurn) % s.views;
  }
  const int index = s.bitmaps[view * s.frames + o->Frame % s.frames];
  return index >= 0 && index < kMaxBitmaps ? ae->oMaps[index] : nullptr;
}

}  // namespace ack::engine

namespace {

// Only active objects count, and those have a position on the map, so the -1 of an unplaced object
// is never divided into cell 0.
bool SolidObjectAt(const ACKENG* ae, int cx, int cy) {
  for (int i = 1; i < kMaxObjects; ++i) {
    const NEWOBJECT* o = ae->ObjList[i];
    if (o && o->Active && !(o->Flags & kPassable) && o->x / kUnit == cx && o->y / kUnit == cy) return true;
  }
  return false;
}

constexpr int kMargin = 16;

// One axis of a move: the new coordinate, stopped short of a wall or a solid object.
int MoveAxis(const ACKENG* ae, int axis, int from, int to, int other) {
  const int sign = to > from ? 1 : -1;
  // The probe is the cell under the player's leading side. A step of at most 32 plus the margin of
  // 16 is less than a cell, so at most one edge is crossed.
  const int cell = from / kUnit, probe = std::clamp(to + sign * kMargin, 0, kGrid * kUnit - 1) / kUnit;
  const int row = other / kUnit;
  if (probe != cell) {
    // An edge is numbered by the cell on its higher side. Leaving cell 2 upwards crosses edge 3
    // and stops at 175; leaving it downwards crosses edge 2 and stops at 144.
    const int edge = sign > 0 ? cell + 1 : cell;
    const int index = row * kGrid + edge;
    const int nx = axis == 0 ? probe : row, ny = axis == 0 ? row : probe;
    // On axis 1 the variable row holds the column, so the grid index is built the other way round.
    if (!Passable(ae, axis, axis == 0 ? index : edge * kGrid + row) || SolidObjectAt(ae, nx, ny))
      return sign > 0 ? edge * kUnit - kMargin - 1 : edge * kUnit + kMargin;
  }
  // Keeps the player within 16 to 4079, even where the map's border has no wall.
  return std::clamp(to, kMargin, kGrid * kUnit - kMargin - 1);
}

// Also called for doors already moving: a closing one turns round, and a fully open one only has
// its hold renewed. With all 32 slots taken, nothing happens.
void StartDoor(ACKENG* ae, int axis, int index) {
  DOORSTATE* d = FindDoor(ae, axis, index);
  if (!d)
    for (DOORSTATE& free : ae->Doors)
      if (free.Index < 0) {
        d = &free;
        *d = DOORSTATE{std::int16_t(index), std::uint8_t(axis), 0, 0, 0, {}};
        break;
      }
  if (!d) return;
  d->Dir = d->Open < 64 ? 1 : 0;
  // Counted in calls of _AckCheckObjectMovement, and only once the door stands fully open.
  d->Hold = 60;
}

// The panel test keeps the railing out, since its code has the door bit as well.
bool IsDoor(std::uint16_t code) { return (code & kDoorBit) && !(code & kPanelBit); }

}  // namespace

// Returns 1 if any step was cut short, 0 if not, and -1 before a structure is registered and the
// tables are built. A distance of zero or less moves nothing.
ACK_API int _AckMovePOV(int angle, int distance) {
  ACKENG* ae = Current();
  if (!ae || !TheTables().ready) return -1;
  // The remainder of a negative angle is negative, so a turn is added: -100 becomes 1700.
  angle = ((angle % kTurn) + kTurn) % kTurn;
  const float c = TheTables().cosv[angle], s = TheTables().sinv[angle];
  int x = ae->xPlayer, y = ae->yPlayer, blocked = 0;
  // In steps shorter than a cell, so that no wall is jumped.
  for (int done = 0; done < distance;) {
    const int part = std::min(32, distance - done);
    done += part;
    const int tx = x + int(std::lround(c * part)), ty = y + int(std::lround(s * part));
    // The axes are moved one after the other, y from the new x. A slanted move into a wall thus
    // loses only the blocked part and slides along it.
    const int nx = tx != x ? MoveAxis(ae, 0, x, tx, y) : x;
    const int ny = ty != y ? MoveAxis(ae, 1, y, ty, nx) : y;
    blocked |= (nx != tx || ny != ty);
    x = nx;
    y = ny;
  }
  ae->xPlayer = std::int16_t(x);
  ae->yPlayer = std::int16_t(y);
  return blocked;
}

ACK_API int _AckCheckDoorOpen(int x, int y, int angle) {
  ACKENG* ae = Current();
  if (!ae || !TheTables().ready) return 0;
  angle = ((angle % kTurn) + kTurn) % kTurn;
  const float c = TheTables().cosv[angle], s = TheTables().sinv[angle];
  int cx = x / kUnit, cy = y / kUnit;
  // The first crossing ahead within about two cells.
  for (int d = 8; d <= 128; d += 8) {
    const int nx = int(x + c * d) / kUnit, ny = int(y + s * d) / kUnit;
    if (nx < 0 || ny < 0 || nx >= kGrid || ny >= kGrid) return 0;
    if (nx != cx) {
      // The larger cell number names the edge in both directions: between cells 4 and 5 it is the
      // west edge of 5.
      const int index = cy * kGrid + std::max(nx, cx);
      if (IsDoor(ae->xGrid[index])) return StartDoor(ae, 0, index), 1;
      // A wall or railing ends the search, while an empty edge or a panel lets it reach a door
      // behind.
      if (!Passable(ae, 0, index)) return 0;
      // Updated before the y test, so a diagonal step checks the y edge in the column just
      // entered.
      cx = nx;
    }
    if (ny != cy) {
      const int index = std::max(ny, cy) * kGrid + cx;
      if (IsDoor(ae->yGrid[index])) return StartDoor(ae, 1, index), 1;
      if (!Passable(ae, 1, index)) return 0;
      cy = ny;
    }
  }
  return 0;
}

ACK_API void _AckCheckObjectMovement() {
  ACKENG* ae = Current();
  if (!ae) return;
  const int pcx = ae->xPlayer / kUnit, pcy = ae->yPlayer / kUnit;
  // Doors near the player open by themselves.
  for (int cy = std::max(0, pcy - 1); cy <= std::min(kGrid - 1, pcy + 1); ++cy)
    for (int cx = std::max(0, pcx - 1); cx <= std::min(kGrid - 1, pcx + 1); ++cx) {
      // Leaves the player's cell and its four direct neighbours; diagonal ones are skipped.
      if (std::abs(cx - pcx) + std::abs(cy - pcy) > 1) continue;
      for (int e = 0; e < 2; ++e) {
        // Both edges of the cell on each axis: column 5, row 2 gives x edges 133 and 134, y edges
        // 133 and 197. The bounds tests below stop an index from running into the next row or off
        // the grid.
        const int xi = cy * kGrid + cx + e, yi = (cy + e) * kGrid + cx;
        if (cx + e < kGrid && IsDoor(ae->xGrid[xi])) StartDoor(ae, 0, xi);
        if (cy + e < kGrid && IsDoor(ae->yGrid[yi])) StartDoor(ae, 1, yi);
      }
    }
  // At least 1, or a started door would never finish. At speed 10 it opens in 7 calls, the last
  // one cut to 64.
  const int speed = std::max<int>(1, ae->DoorSpeed);
  for (DOORSTATE& d : ae->Doors) {
    if (d.Index < 0) continue;
    if (d.Dir > 0) {
      d.Open = std::uint8_t(std::min(64, d.Open + speed));
      if (d.Open == 64) d.Dir = 0;
    } else if (d.Dir < 0) {
      d.Open = std::uint8_t(std::max(0, d.Open - speed));
      // Closed doors give up their slot, and Passable treats a door without one as shut.
      if (d.Open == 0) d.Index = -1;
    } else if (d.Hold && --d.Hold == 0) {
      // Closes unless the player stands in the doorway.
      const int col = d.Index % kGrid, row = d.Index / kGrid;
      const bool near = d.Axis == 0 ? (pcy == row && (pcx == col || pcx == col - 1))
                                    : (pcx == col && (pcy == row || pcy == row - 1));
      if (near) d.Hold = 20;
      else d.Dir = -1;
    }
  }
  for (int i = 1; i < kMaxObjects; ++i) {
    NEWOBJECT* o = ae->ObjList[i];
    if (!o || !o->Active || !(o->Flags & kAnimate)) continue;
    const OBJSEQ& s = o->Seq[o->CurSeq];
    // A show-once sequence rests on its last frame, because Shown is set on reaching it.
    if (s.frames < 2 || (o->Shown && (o->Flags & kShowOnce))) continue;
    // Speed 4 changes the frame on every fourth call; 0 counts as 1.
    if (++o->Timer < std::max<int>(1, o->Speed)) continue;
    o->Timer = 0;
    o->Frame = std::uint8_t((o->Frame + 1) % s.frames);
    if (o->Frame == s.frames - 1) o->Shown = 1;
  }
}
