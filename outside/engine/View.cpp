// Norrow1's view: one ray per column through the wall grids (textured walls, sliding doors,
// see-through panels), the floor and ceiling or the backdrop panorama, then the objects
// scaled by depth, with optional shading by distance.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "outside/engine/EngineState.h"

using namespace ack;
using namespace ack::engine;

namespace {

// One wall crossing of a ray. The texel pointer goes straight into the engine's bitmap, so a hit
// is good only while that bitmap stays loaded.
struct Hit {
  float depth;             // along the view direction, in cells
  const std::uint8_t* column;  // 64 texels, top to bottom
  bool seeThrough;
};

// Limits the hits of one ray and sizes the array that Cast fills. A fourth panel ends the ray even
// though it is see-through.
constexpr int kMaxLayers = 4;

// Shade row for a distance: 0 with lighting off, otherwise the depth times 1.2, cut to a whole
// number and capped at the last row. Depth 3 gives 3.6, so row 3 before the cap.
inline int ShadeLevel(const ACKENG* ae, float depth) {
  if (!ae->LightFlag) return 0;
  return std::min(kShades - 1, int(depth * 1.2f));
}

// The texel column of a wall code at offset u (0..1) along it; null when the ray passes
// (no bitmap, or the open part of a door). A wall reads left to right from either side.
const std::uint8_t* WallColumn(ACKENG* ae, int axis, int index, std::uint16_t code, float u, bool mirrored) {
  int texel = std::clamp(int(u * 64.f), 0, 63);
  // A door slides along its edge and its picture moves with it: with Open at 16, texel 10 lets the
  // ray pass and texel 20 shows column 4. A door without a state entry counts as closed.
  if ((code & kDoorBit) && !(code & kPanelBit)) {
    const DOORSTATE* d = FindDoor(ae, axis, index);
    const int open = d ? d->Open : 0;
    if (texel < open) return nullptr;
    texel -= open;
  }
  // The flip comes after the door test, so the gap stays at the same end of the edge in the world
  // from whichever side it is seen.
  if (mirrored) texel = 63 - texel;
  const std::uint8_t* bitmap = ae->bMaps[code & 0xFF];
  return bitmap ? bitmap + texel * 64 : nullptr;
}

// Walls met by the ray from (px, py) along (dx, dy), nearest first; the last one solid unless
// the ray left the map.
int Cast(ACKENG* ae, float px, float py, float dx, float dy, Hit* hits) {
  int cx = int(px), cy = int(py), n = 0;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  // The floor of 1e-6 avoids a division by zero for a ray parallel to an axis; its next crossing
  // there then usually lies so far off that the other axis is stepped.
  const float ax = std::fabs(dx) < 1e-6f ? 1e-6f : std::fabs(dx), ay = std::fabs(dy) < 1e-6f ? 1e-6f : std::fabs(dy);
  float tx = (sx > 0 ? (cx + 1 - px) : (px - cx)) / ax, ty = (sy > 0 ? (cy + 1 - py) : (py - cy)) / ay;
  const float stepX = 1.f / ax, stepY = 1.f / ay;
  for (int guard = 0; guard < 2 * kGrid + 2; ++guard) {
    int axis, index;
    float t;
    if (tx < ty) {
      t = tx;
      tx += stepX;
      // The edge lies on the far side of the cell when going up and on its near side when going
      // down, so it must be taken before cx moves.
      const int column = sx > 0 ? cx + 1 : cx;
      cx += sx;
      // Leaving the map returns before the grid is read, which keeps the index in range; a wall on
      // the map's outer border is therefore not reported.
      if (cx < 0 || cx >= kGrid) return n;
      axis = 0;
      index = cy * kGrid + column;
    } else {
      t = ty;
      ty += stepY;
      const int row = sy > 0 ? cy + 1 : cy;
      cy += sy;
      if (cy < 0 || cy >= kGrid) return n;
      axis = 1;
      index = row * kGrid + cx;
    }
    const std::uint16_t code = axis == 0 ? ae->xGrid[index] : ae->yGrid[index];
    if (!code) continue;
    const float along = axis == 0 ? py + dy * t : px + dx * t;
    // Facing west or south, the coordinate along the wall falls from left to right on screen, so
    // the bitmap has to be read backwards.
    const bool mirrored = axis == 0 ? dx < 0 : dy > 0;
    const std::uint8_t* column = WallColumn(ae, axis, index, code, along - std::floor(along), mirrored);
    if (!column) continue;
    const bool seeThrough = (code & kPanelBit) != 0;
    hits[n++] = Hit{t, column, seeThrough};
    if (!seeThrough || n == kMaxLayers) return n;
  }
  return n;
}

void DrawWall(const ACKENG* ae, std::uint8_t* screen, int x, int y0, int y1, int horizon, const Hit& h) {
  // Walls rise kWallCells cells from the floor; the eye is half a cell above it.
  const float cell = kFocal / std::max(h.depth, 0.05f), height = cell * kWallCells;
  const float top = float(horizon) + cell / 2 - height;
  // Covers the rows from top up to but not including top + height. Rounding up keeps v from
  // starting below 0, and rows clipped above the window are skipped in the texture too.
  const int from = std::max(y0, int(std::ceil(top))), to = std::min(y1, int(std::ceil(top + height)) - 1);
  if (from > to) return;
  const std::uint8_t* shade = TheTables().shade[ShadeLevel(ae, h.depth)];
  const float step = 64.f / height;
  float v = (float(from) - top) * step;
  for (int y = from; y <= to; ++y, v += step) {
    const std::uint8_t texel = h.column[std::min(63, int(v))];
    // Colour 0 is a hole only in a panel; in a solid wall it is painted like other colours.
    if (texel || !h.seeThrough) screen[y * kViewWidth + x] = shade[texel];
  }
}

// Fills the whole column from y0 to y1, so it has to run before the walls, which paint over it.
// Bitmap number 0 means none, and the plain colour is used instead.
void DrawFlats(const ACKENG* ae, std::uint8_t* screen, int x, int y0, int y1, int horizon, float px, float py,
               float dx, float dy, int rayAngle) {
  const std::uint8_t* floorMap = ae->bMaps[ae->FloorBitmap];
  const std::uint8_t* ceilMap = ae->bMaps[ae->CeilBitmap];
  const bool floors = !(ae->SysFlags & kNoFloors) && ae->FloorBitmap && floorMap;
  const bool ceiling = !(ae->SysFlags & kNoCeiling) && ae->CeilBitmap && ceilMap;
  const bool backdrop = (ae->SysFlags & kNoCeiling) && _BackArray[0];
  const unsigned char* sky = nullptr;
  // The ray angle may be negative or beyond a full turn after the column's offset is added, so it
  // is wrapped before it is scaled to a panorama column.
  if (backdrop) sky = _BackArray[((rayAngle % kTurn + kTurn) % kTurn) * kBackColumns / kTurn];
  for (int y = y0; y <= y1; ++y) {
    const bool below = y >= horizon;
    std::uint8_t& out = screen[y * kViewWidth + x];
    if (below ? !floors : !ceiling) {
      if (below) out = ae->BottomColor;
      else out = backdrop && y - y0 < kBackRows ? sky[y - y0] : ae->TopColor;
      continue;
    }
    // The eye is half a cell from the plane. The added half row takes the row's centre and keeps
    // the divisor from being 0 at the horizon. With kFocal at 277, 37 rows below it gives 138.5 /
    // 37.5, about 3.7 cells.
    const float distance = kFocal * 0.5f / (std::fabs(float(y - horizon) + 0.5f));
    const float wx = px + dx * distance, wy = py + dy * distance;
    // The mask keeps the index within 0 to 63 should the fraction round up to 1.
    const int u = int((wx - std::floor(wx)) * 64.f) & 63, v = int((wy - std::floor(wy)) * 64.f) & 63;
    const std::uint8_t texel = (below ? floorMap : ceilMap)[u * 64 + v];
    out = TheTables().shade[ShadeLevel(ae, distance)][texel];
  }
}

struct Seen {
  const NEWOBJECT* o;
  float depth, lateral;
};

// Runs after every column is drawn, as it needs the finished zbuffer. Slot 0 of the list is
// skipped, and so are objects behind the eye or nearer than 0.15 cells.
void DrawObjects(ACKENG* ae, std::uint8_t* screen, int x0, int x1, int y0, int y1, int horizon, float px, float py,
                 float fx, float fy, const float* zbuffer) {
  Seen seen[kMaxObjects];
  int n = 0;
  for (int i = 1; i < kMaxObjects; ++i) {
    const NEWOBJECT* o = ae->ObjList[i];
    if (!o || !o->Active) continue;
    const float rx = o->x / float(kUnit) - px, ry = o->y / float(kUnit) - py;
    const float depth = rx * fx + ry * fy;
    if (depth < 0.15f) continue;
    // Lateral is measured along (-fy, fx), the same sideways vector the column rays use, so
    // lateral / depth matches a column's slope.
    seen[n++] = Seen{o, depth, rx * -fy + ry * fx};
  }
  // Farthest first, so nearer objects paint over those behind them.
  std::sort(seen, seen + n, [](const Seen& a, const Seen& b) { return a.depth > b.depth; });
  for (int k = 0; k < n; ++k) {
    const Seen& s = seen[k];
    const std::uint8_t* bitmap = ObjectBitmap(ae, s.o, px * kUnit, py * kUnit);
    if (!bitmap) continue;
    // An object is one cell wide and high and centred on the horizon, which puts its foot on the
    // floor. 159.5 is the middle of a 320-pixel row.
    const float size = kFocal / s.depth, centre = 159.5f + s.lateral / s.depth * kFocal;
    const float left = centre - size / 2, top = float(horizon) - size / 2;
    const int from = std::max(x0, int(std::ceil(left))), to = std::min(x1, int(std::ceil(left + size)) - 1);
    const int rowFrom = std::max(y0, int(std::ceil(top))), rowTo = std::min(y1, int(std::ceil(top + size)) - 1);
    const std::uint8_t* shade = TheTables().shade[ShadeLevel(ae, s.depth)];
    const float step = 64.f / size;
    for (int x = from; x <= to; ++x) {
      if (zbuffer[x] <= s.depth) continue;
      const std::uint8_t* column = bitmap + std::min(63, int((float(x) - left) * step)) * 64;
      float v = (float(rowFrom) - top) * step;
      for (int y = rowFrom; y <= rowTo; ++y, v += step) {
        const std::uint8_t texel = column[std::min(63, int(v))];
        if (texel) screen[y * kViewWidth + x] = shade[texel];
      }
    }
  }
}

}  // namespace

// Draws nothing without a registered engine, a screen buffer and ready tables. The window is
// clamped to the screen, with each end at least its start, so at least one pixel is drawn.
ACK_API void _AckBuildView() {
  ACKENG* ae = Current();
  Tables& t = TheTables();
  if (!ae || !ae->ScreenBuffer || !t.ready) return;
  const int x0 = std::clamp<int>(ae->WinStartX, 0, kViewWidth - 1), x1 = std::clamp<int>(ae->WinEndX, x0, kViewWidth - 1);
  const int y0 = std::clamp<int>(ae->WinStartY, 0, kViewHeight - 1), y1 = std::clamp<int>(ae->WinEndY, y0, kViewHeight - 1);
  const int horizon = (y0 + y1 + 1) / 2;
  const int angle = ((ae->PlayerAngle % kTurn) + kTurn) % kTurn;
  const float px = ae->xPlayer / float(kUnit), py = ae->yPlayer / float(kUnit);
  const float fx = t.cosv[angle], fy = t.sinv[angle];
  const int step = _Resolution == 2 ? 2 : 1;
  std::uint8_t* screen = ae->ScreenBuffer;
  float zbuffer[kViewWidth];
  Hit hits[kMaxLayers];
  for (int x = x0; x <= x1; x += step) {
    const float slope = t.columnSlope[x];
    // The ray is the view direction plus a sideways part and is not normalised, so Cast's ray
    // length is already the depth along the view and walls do not bulge.
    const float dx = fx - fy * slope, dy = fy + fx * slope;
    const int n = Cast(ae, px, py, dx, dy, hits);
    DrawFlats(ae, screen, x, y0, y1, horizon, px, py, dx, dy, angle + t.columnAngle[x]);
    zbuffer[x] = 1e9f;
    // Farthest layer first, so that walls behind show through the holes of nearer panels. Only a
    // solid wall sets the depth that hides objects.
    for (int i = n - 1; i >= 0; --i) {
      DrawWall(ae, screen, x, y0, y1, horizon, hits[i]);
      if (!hits[i].seeThrough) zbuffer[x] = hits[i].depth;
    }
    // At half resolution the odd column copies its neighbour, depth included, as DrawObjects reads
    // the depth of each column.
    if (step == 2 && x + 1 <= x1) {
      zbuffer[x + 1] = zbuffer[x];
      for (int y = y0; y <= y1; ++y) screen[y * kViewWidth + x + 1] = screen[y * kViewWidth + x];
    }
  }
  DrawObjects(ae, screen, x0, x1, y0, y1, horizon, px, py, fx, fy, zbuffer);
}
