#pragma once
// The generator's parts: each adds its files to the output set under their path in the
// installation (or in the packs' asset folder); main writes them all.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "outside/art/kit/Audio.h"
#include "outside/art/kit/Kit.h"

namespace art {

struct Output {
  // Installation files by path relative to the installation folder ("Bitmaps/Shared/Cards.bmp").
  std::map<std::string, std::vector<std::uint8_t>> files;
  // Files the language packs compile in, by path relative to the packs' asset folder.
  std::map<std::string, std::vector<std::uint8_t>> packFiles;
  // Pictures in the order made, for the contact sheets.
  std::vector<std::string> pictures;

  void Picture(const std::string& path, const Canvas& c) {
    files[path] = EncodeBmp(c);
    pictures.push_back(path);
  }
};

void MakeCards(Output& out);
void MakeShared(Output& out);   // chips, fonts, toolbar, animations
void MakeSkins(Output& out);
void MakeFloor(Output& out);    // lobby screens, buttons, game descriptions
void MakeBlackjack(Output& out);
void MakeBaccarat(Output& out);  // the baccarat table, its commission digits and calls
void MakeRide(Output& out);     // Let It Ride's table and the jackpot odometer's digits
void MakeStud(Output& out);     // the Caribbean stud table, its buttons and lights
void MakeVideoPoker(Output& out);  // the video poker machine
void MakeCoinMachine(Output& out);  // the coin machines' meters, indicators and switches
void MakeKeno(Output& out);     // the keno table, its balls, check mark and buttons
void MakeSlots(Output& out);       // the three slot machines
void MakeRoulette(Output& out);  // the roulette table and the winning number's cone
void MakeHall(Output& out);     // the walk-through engine's start-up data and hall
void MakeSounds(Output& out);   // WAVE for the packs, music for the installation

// Shared pieces of the look.
Rgb FeltGreen();
Rgb Gold();
// A button strip of `frames` state pictures (normal, pressed, hover, disabled order by
// mask) w x h each, with a label, on a lacquered plate of the given colour.
Canvas ButtonStrip(int w, int h, int mask, const std::string& label, Rgb plate, int textHeight,
                   std::uint32_t seed);
// An 800 x 600 table: wood, the felt inside `felt` and a padded rail with a gold edge.
Canvas FeltTable(const Shape& felt);
// The money display's dark corner, the message line's black band from lineTop to lineBottom
// in a gold frame, the wooden toolbar rail below it and a chip tray.
void TableEdges(Canvas& c, int lineTop, int lineBottom, const Shape& tray);
// The gold limits plaque (left,top - right,bottom) with MIN and MAX and the black box the
// table's limits are written into.
void LimitsPlaque(Canvas& c, int left, int top, int right, int bottom);
// The progressive jackpot's odometer: the jackpot window's glyphs start at x `left`, its frame
// is moved down by `down`; the point and the comma are printed in the glyphs' gaps.
void JackpotOdometer(Canvas& c, int left, int down);
Canvas CardFace(int row);  // 55 x 74, black outside the card (row 0 the mask)
Canvas CardBack(Rgb keyOutside, bool keyIsGreen);
// Ten digit cells side by side, cell w x h, glyphs `fg` on `bg`; background index forced when
// `bgIndex` >= 0 (black for the fonts whose black is transparent); `extras` are further glyphs
// after the digits (UTF-8 texts).
Canvas DigitFont(int cw, int h, int textHeight, Rgb fg, Rgb bg, int bgIndex, const char* face,
                 const std::vector<std::string>& extras = {});
// A 32 x 32 cursor file of 32-bit pixels: the picture, its coverage (red 255 opaque) and the
// hot spot.
std::vector<std::uint8_t> EncodeCursor(const Canvas& image, const Canvas& coverage, int hotX, int hotY);

}  // namespace art
