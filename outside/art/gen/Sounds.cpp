// Sound effects for the packs (by WAVE id) and the music of the lobby and of each game.
#include "outside/art/gen/Gen.h"

namespace art {

void MakeSounds(Output& out) {
  auto wave = [&](int id, const Samples& s) {
    out.packFiles["wave/" + std::to_string(id) + ".wav"] = EncodeWave16(s);
  };
  wave(166, ButtonTick());                                    // floor buttons
  wave(208, ChipStack(3, 208));                               // chips placed or picked up
  wave(210, Chime({659.25f, 880.f, 1318.5f}, 0.12f));         // the table is ready
  wave(236, Shuffle(236));                                    // the shoe is shuffled
  wave(239, CardSnap(239));                                   // a card is dealt
  wave(268, ChipClick(268));                                  // the player stays (a tap)
  wave(269, BlackjackCall());                                 // the player has a blackjack
  wave(272, Chime({523.25f, 440.f}, 0.16f));                  // insurance offered
  wave(1000, ChipClick(1000));                                // keno: a ball stops in its place
  wave(1001, Shuffle(1001));                                  // keno: a ball rolls (looped)
  wave(1002, Chime({1046.5f, 1318.5f}, 0.05f));               // keno: a number marked
  wave(1004, Chime({659.25f, 523.25f}, 0.05f));               // keno: a mark taken away
  wave(9001, Fanfare());                                      // a win, for the games' packs

  struct Piece {
    const char* file;
    int category;
    const char* title;
    MusicStyle style;
  };
  const Piece pieces[] = {
      {"Lobby.mus", 9999, "Lantern Lounge", {96, 62, false, 16, 4, 48, 32, true, 9999}},
      {"Ombrel.mus", 1, "Blackjack Swing", {132, 58, false, 16, 65, 61, 32, true, 1}},
      {"Sarvel.mus", 0, "Baccarat Nocturne", {76, 57, true, 16, 0, 48, 32, false, 2}},
      {"Kastrel.mus", 3, "Caribbean Breeze", {112, 60, false, 16, 12, 24, 33, false, 3}},
      {"Keno.mus", 4, "Keno Boogie", {140, 55, false, 16, 16, 61, 33, true, 4}},
      {"Ride.mus", 5, "Riverboat Ride", {120, 65, false, 16, 21, 48, 32, true, 5}},
      {"Roulette.mus", 6, "Roulette Tango", {104, 62, true, 16, 21, 48, 32, false, 6}},
      {"Slots.mus", 8, "Jackpot Jive", {150, 60, false, 16, 11, 4, 33, true, 8}},
      {"Quarnel.mus", 9, "Royal Flush Blues", {88, 55, true, 16, 66, 0, 32, true, 9}},
  };
  for (const Piece& p : pieces)
    out.files[std::string("Sounds/Music/") + p.file] =
        MusicFile(ComposeMidi(p.style), p.category, "Silver Lantern Casino", p.title);
}

}  // namespace art
