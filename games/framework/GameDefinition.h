#pragma once
// What makes a game of the framework: every value the base needs to build the game's table,
// written out by the game field by field. Nothing is taken from another game: a definition
// that leaves out a piece the table needs is refused at start-up with a message naming it.
#include <string>

#include "games/framework/FrameworkLogic.h"

namespace casino::framework {

// A button of the game's own, below or beside the table (an owner-drawn picture button).
struct GameButtonDef {
  int id;
  POINT at;             // its top-left corner; the picture gives its size
  const char* picture;  // the button's strip of four states
  char key;             // the letter that presses it, 0 none
};

// The message line: how many characters it shows, where, and its font picture.
struct MessageLineDef {
  int chars;
  RECT rect;  // left, top, right, bottom
  const char* font;
};

struct GameDefinition {
  int moduleId;
  const char* moduleName;   // for the identity and the music section
  const char* loginLetter;  // names the game to the server at log-in
  const char* minKey;       // limit keys of the saved establish reply; null: no limits
  const char* maxKey;
  bool centsLimits;  // the limits are dollar texts turned into cents
  int tableMin, tableMax;  // before the establish reply gives them
  const char* toolbarFolder;
  DWORD helpContext;
  const ChipsBuild* chips;
  const FieldBuild* field;    // null: no betting field (the coin machines)
  const LimitsBuild* limits;  // null: the table has no plaque
  const char* tablePicture;
  RECT rackRect, fieldRect, plaqueRect, moneyRect;  // left, top, right, bottom
  MessageLineDef messageLine;
  RECT pauseRect;  // where "PAUSED" is written
  const GameButtonDef* buttons;
  int buttonCount;
  // The control's destruction stops and closes MCI devices through its device id, which
  // stays the all-devices id: every device of the process (the floor's music too).
  bool closesMciDevices;
};

// The first piece the table needs that the definition leaves out, as the message the game
// fails with; empty when the definition is whole.
std::string DefinitionFault(const GameDefinition& def);

}  // namespace casino::framework
