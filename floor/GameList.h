#pragma once
// The floor's list of games, read from the description files in "Bitmaps\Halvane\Games\".
#include <vector>

#include "services/DibBitmapButton.h"
#include "platform/base/String.h"

struct GameRecord {
  CDibBitmapButton* pButton = nullptr;  // owned
  int nID = 0;
  int nVersion = 0;
  int nVariant = 0;
  CString strFileName;
  CString strTitle;
  CString strPath;  // the description file
};

// The program's one ordered list; a game's index is its game number.
extern std::vector<GameRecord*> GameList;

GameRecord* ReadGameIndexFile(const char* path);
// Fills GameList from the description files; 0 when a button cannot be made.
int LoadGameList();
void ClearGameList();
