#pragma once
// Inside Norrow1: the registered structure, the tables built at initialisation and the
// exported data, shared by the loaders, the view and the movement.
#include <cstdint>

#include "outside/engine/AckEngine.h"

#define ACK_VISIBLE __attribute__((visibility("default")))
#define ACK_API extern "C" ACK_VISIBLE

ACK_API int _rsHandle;
ACK_API std::uint32_t _rbaTable[256];
ACK_API int _Resolution;
ACK_API unsigned char _colordat[768];
ACK_API unsigned char* _BackArray[ack::kBackColumns];
ACK_API unsigned char* _FloorMap;
ACK_API unsigned char* _CeilMap;
ACK_API unsigned char* _ObjGrid;
ACK_API unsigned char* _Grid;

namespace ack::engine {

constexpr float kFocal = 277.128f;  // 160 / tan(30 degrees): a 60-degree view over 320 columns
constexpr int kShades = 16;
constexpr float kWallCells = 2.f;  // a wall's height; its 64 texel rows span it

struct Tables {
  float cosv[kTurn], sinv[kTurn];
  float columnSlope[kViewWidth];   // lateral offset per unit of depth
  int columnAngle[kViewWidth];     // angle units from the view's centre
  std::uint8_t shade[kShades][256];
  bool ready = false;
};

Tables& TheTables();
ACKENG*& Current();
void BuildTables();

// Whether the crossing with this code can be passed by the player (doors when open).
bool Passable(const ACKENG* ae, int axis, int index);
DOORSTATE* FindDoor(ACKENG* ae, int axis, int index);
const std::uint8_t* ObjectBitmap(const ACKENG* ae, const NEWOBJECT* o, float viewerX, float viewerY);

}  // namespace ack::engine
