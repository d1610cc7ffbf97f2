#pragma once
// The one sound service of the process: WAVE effects found by id through the resource chain
// of the module in front, and background music from "Sounds\Music\*.mus" played in a loop
// through the sequencer, whose notices reach this object's 1 x 1 child window.
#include "platform/base/String.h"
#include "platform/ui/Wnd.h"
#include "services/Export.h"

struct _tagMusicStruct {
  int category = 0;       // module id: 9999 the floor, 0 to 9 the games
  char* firstText = nullptr;
  char* title = nullptr;
  char* path = nullptr;   // "Sounds\Music\" + file name
};

class TAVRIN_API CClientMultimedia : public CWnd {
 public:
  CClientMultimedia();
  ~CClientMultimedia() override;

  int CreateMultimediaWindow(CWnd* parent);
  int PlayResourceSound(UINT waveId, int loop, int noWait);
  void StopSound();
  int EnableSound(int on);
  int SoundEnabled();
  int LoadMusicFiles();
  int PlayGameMidi(int category, const char* title, int unused = 0);
  int GetDefaultMidi(int category, const char* title);
  int GetMidiTitle(int index, CString& out);
  int GetCurrentMidi();
  int RestartCurrentMidi();
  int StopMidi();
  int StartAppServices();
  int FinishAppServices();
  int PauseAppServices(int pause);
  // Resource music has no caller in the system; kept as entry points that refuse.
  int PlayMidi(UINT resourceId, int notify);
  int LoadResourceMidi(UINT resourceId);

  int GetMusicCount() const { return m_nMusicCount; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FreeList();
  // The chosen entry: true with its index when a title or the category matched.
  bool Choose(int category, const char* title, int* index);
  int PlayFile(int index, int notify);
  int PlayFromStart();

  int m_nCurrentMusic = -1;
  int m_nResourceMusic = -1;
  int m_nDevice = -1;
  int m_nPlayingMusic = -1;
  int m_bTempFile = 0;
  CWnd* m_pParent = nullptr;
  char m_szTempPath[260] = {};
  int m_bSoundOn = 1;
  _tagMusicStruct** m_pMusicList = nullptr;  // load order
  int m_nMusicCount = 0;
};
