/*
 * Builds the ordered game list from the .idx files and frees it again. Each file supplies both a
 * button picture and a data record, and the order from SortGameNames fixes each game's index.
 * LoadGameList appends, so a reload must call ClearGameList first.
 */
#include "floor/GameList.h"

#include <cstdio>
#include <new>
#include <string>

#include "floor/FloorLogic.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"

GameRecord* ReadGameIndexFile(const char* path) {
  std::FILE* f = platform::base::OpenFile(path, "rb");
  if (!f) return nullptr;
  // The record lies behind the picture; what is missing reads as zero.
  std::vector<unsigned char> data(halvane::kIdxRecordOffset + 12 + halvane::kIdxTextArea, 0);
  std::size_t got = 0;
  // A file that ends before the record leaves got at 0, and the parser then sees only zeros.
  if (std::fseek(f, halvane::kIdxRecordOffset, SEEK_SET) == 0)
    got = std::fread(data.data() + halvane::kIdxRecordOffset, 1, data.size() - halvane::kIdxRecordOffset, f);
  std::fclose(f);
  // The length covers the unread picture area plus the bytes really read, not the full buffer.
  halvane::GameIndex index = halvane::ParseGameIndex(data.data(), halvane::kIdxRecordOffset + got);
  GameRecord* record = new (std::nothrow) GameRecord;
  if (!record) return nullptr;
  record->nID = index.id;
  record->nVersion = index.version;
  record->nVariant = index.variant;
  record->strFileName = index.fileName.c_str();
  record->strTitle = index.title.c_str();
  record->strPath = path;
  return record;
}

int LoadGameList() {
  std::vector<std::string> names;
  for (const auto& found : platform::base::FindFiles("Bitmaps\\Halvane\\Games\\*.idx")) names.push_back(found.name);
  halvane::SortGameNames(names);
  for (const std::string& name : names) {
    CDibBitmapButton* button = new (std::nothrow) CDibBitmapButton;
    // Records added so far stay in the list.
    if (!button) return 0;
    CString path = CString("Bitmaps\\Halvane\\Games\\") + name.c_str();
    GameRecord* record = ReadGameIndexFile(path);
    if (!record) {
      delete button;
      // An unreadable file is skipped, so later games move up one index.
      continue;
    }
    if (!button->LoadButton(path, 7, 166, FALSE)) {
      delete record;
      delete button;
      continue;
    }
    // From here the record owns the button, and ClearGameList deletes both.
    record->pButton = button;
    GameList.push_back(record);
  }
  return 1;
}

void ClearGameList() {
  for (GameRecord* record : GameList) {
    if (record->pButton) {
      // The window must go before the object that handles its messages.
      if (record->pButton->m_hWnd) record->pButton->DestroyWindow();
      delete record->pButton;
    }
    delete record;
  }
  GameList.clear();
}
