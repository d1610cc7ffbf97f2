/*
 * Plays WAVE resources through PlaySound and music files through one MCI sequencer device.
 * LoadMusicFiles builds the list of pieces, Choose picks an entry by title or category, and
 * PlayFile opens and starts it. When a piece ends, MCI posts a notice to this object's window and
 * WindowProc starts it again, so looping needs the window from CreateMultimediaWindow.
 * StartAppServices restores the saved choices and plays; FinishAppServices saves them and stops
 * everything.
 */
#include "services/ClientMultimedia.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "outside/identity/CIDObj.h"
#include "platform/base/CodePage.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Time.h"
#include "platform/media/Sound.h"
#include "platform/res/Resources.h"
#include "platform/ui/Window.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/MusicFile.h"

namespace {

// The wave-out volume saved by a pause, for the whole library.
DWORD g_dwSavedVolume = 0;

// The caller owns the array; FreeList releases those of the music list with delete[].
char* Copy(const std::string& s) {
  char* p = new char[s.size() + 1];
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// Takes the file's size by seeking to its end and lets the trailer reader fetch the blocks it
// wants through the callback, where a failed seek counts as zero bytes read. A file that cannot be
// opened or measured gives no trailer, and LoadMusicFiles then leaves it out.
std::optional<widgets::MusTrailer> ReadTrailerOf(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(platform::base::OpenFile(path, "rb"), &std::fclose);
  if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(f.get());
  if (size < 0) return std::nullopt;
  return widgets::ReadMusTrailer(std::uint64_t(size), [&](std::uint64_t offset, void* buf, std::size_t n) {
    if (std::fseek(f.get(), long(offset), SEEK_SET) != 0) return std::size_t(0);
    return std::fread(buf, 1, n, f.get());
  });
}

}  // namespace

CClientMultimedia::CClientMultimedia() = default;

CClientMultimedia::~CClientMultimedia() {
  StopMidi();
  StopSound();
  FreeList();
}

int CClientMultimedia::CreateMultimediaWindow(CWnd* parent) {
  m_pParent = parent;
  // The list is filled before the window exists, so titles can be looked up even if Create fails.
  LoadMusicFiles();
  return Create(nullptr, "Client Multimedia Window", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), parent, 1) ? 1 : 0;
}

int CClientMultimedia::PlayResourceSound(UINT waveId, int loop, int noWait) {
  // The module in front first, then the libraries of its chain, the platform's own skipped.
  platform::res::Resource r = platform::res::FindWave(waveId);
  if (!r) return 0;
  const DWORD wait = widgets::WaveWaitMs(r.data, r.size);
  int result = 1;
  if (m_bSoundOn) {
    // The sound plays straight from the resource's memory while this call goes on, so that memory
    // must stay loaded until it ends. A wave that cannot be played stays silent instead of giving
    // the system's default sound.
    DWORD flags = SND_MEMORY | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;
    if (loop) flags |= SND_LOOP;
    result = ::PlaySound(reinterpret_cast<LPCSTR>(r.data), nullptr, flags) ? 1 : 0;
  }
  // The caller is held for the computed time even with sound switched off, so anything timed by
  // the effect keeps its pace.
  if (!noWait) ::Sleep(wait);
  return result;
}

void CClientMultimedia::StopSound() {
  if (m_bSoundOn) ::PlaySound(nullptr, nullptr, SND_PURGE);
}

int CClientMultimedia::EnableSound(int on) {
  // Must run before the flag changes: StopSound does nothing once sound is marked off, and a
  // looping effect would play on.
  if ((on != 0) != (m_bSoundOn != 0)) StopSound();
  m_bSoundOn = on;
  return 1;
}

int CClientMultimedia::SoundEnabled() { return m_bSoundOn; }

void CClientMultimedia::FreeList() {
  for (int i = 0; i < m_nMusicCount; ++i) {
    delete[] m_pMusicList[i]->firstText;
    delete[] m_pMusicList[i]->title;
    delete[] m_pMusicList[i]->path;
    delete m_pMusicList[i];
  }
  delete[] m_pMusicList;
  m_pMusicList = nullptr;
  m_nMusicCount = 0;
}

// Rebuilds the list from disk and stops the music. The current piece is remembered by title, since
// its index may differ in the new list, but it is not started again.
int CClientMultimedia::LoadMusicFiles() {
  std::string remembered;
  bool hadCurrent = false;
  if (m_pMusicList) {
    if (m_nCurrentMusic >= 0 && m_nCurrentMusic < m_nMusicCount && m_pMusicList[m_nCurrentMusic]->title) {
      // Copied before StopMidi, which resets the current index, and before FreeList, which deletes
      // the text.
      remembered = m_pMusicList[m_nCurrentMusic]->title;
      hadCurrent = true;
    }
    StopMidi();
    FreeList();
  }
  std::vector<_tagMusicStruct*> list;
  for (const auto& found : platform::base::FindFiles("Sounds\\Music\\*.mus")) {
    if (found.directory) continue;
    const std::string path = "Sounds\\Music\\" + found.name;
    auto t = ReadTrailerOf(path);
    if (!t) continue;
    auto* m = new _tagMusicStruct;
    m->category = t->category;
    m->firstText = Copy(t->firstText);
    m->title = Copy(t->title);
    m->path = Copy(path);
    // The size before the push is the index this entry will get.
    if (hadCurrent && t->title == remembered) m_nCurrentMusic = int(list.size());
    list.push_back(m);
  }
  m_nMusicCount = int(list.size());
  // At least one slot is allocated, so the pointer is non-null after a load even when no file was
  // found.
  m_pMusicList = new _tagMusicStruct*[list.size() ? list.size() : 1];
  for (std::size_t i = 0; i < list.size(); ++i) m_pMusicList[i] = list[i];
  return 1;
}

// A title match, ignoring case, wins wherever it stands and whatever its category; otherwise the
// first entry of the category is taken. With a category match at 2 and the title at 5, the result
// is 5, or 2 if the title is missing. Without either, the index is -1.
bool CClientMultimedia::Choose(int category, const char* title, int* index) {
  int first = -1;
  for (int i = 0; i < m_nMusicCount; ++i) {
    const _tagMusicStruct* m = m_pMusicList[i];
    if (title && m->title && _stricmp(m->title, title) == 0) {
      *index = i;
      return true;
    }
    if (first < 0 && m->category == category) first = i;
  }
  *index = first;
  return first >= 0;
}

int CClientMultimedia::GetDefaultMidi(int category, const char* title) {
  int index;
  // In an empty list 0 is no valid index either; GetMidiTitle rejects it by its range check.
  if (!Choose(category, title, &index)) return 0;  // the first file stands in
  return m_pMusicList[index]->path ? index : -1;
}

int CClientMultimedia::GetMidiTitle(int index, CString& out) {
  out.Empty();
  if (index < 0 || index >= m_nMusicCount || !m_pMusicList[index]->title) return 0;
  out = m_pMusicList[index]->title;
  return 1;
}

int CClientMultimedia::GetCurrentMidi() { return m_nCurrentMusic; }

int CClientMultimedia::PlayGameMidi(int category, const char* title, int) {
  int index;
  if (!Choose(category, title, &index)) return 0;
  // Asking again for the piece that is playing lets it run on instead of starting it over.
  if (index == m_nPlayingMusic) return 1;
  StopMidi();
  // Set after StopMidi, which clears it, and kept even if playing fails, so FinishAppServices
  // still saves the music as on with this title.
  m_nCurrentMusic = index;
  const int ok = PlayFile(index, 1);
  m_nPlayingMusic = ok ? index : -1;
  return ok;
}

// Opens the sequencer, checks its output port and starts from the beginning. A failure after the
// open closes the device again, so m_nDevice is 0 or more only while one is open.
int CClientMultimedia::PlayFile(int index, int notify) {
  if (index < 0 || index >= m_nMusicCount || !m_pMusicList[index]->path) return 0;
  const std::string file = platform::base::CurrentDirectory() + "\\" + m_pMusicList[index]->path;
  MCI_OPEN_PARMS open;
  open.lpstrDeviceType = "sequencer";
  open.lpstrElementName = file.c_str();
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&open)) != 0) return 0;
  m_nDevice = int(open.wDeviceID);
  MCI_STATUS_PARMS status;
  status.dwItem = MCI_SEQ_STATUS_PORT;
  if (mciSendCommand(UINT(m_nDevice), MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status)) != 0) {
    mciSendCommand(UINT(m_nDevice), MCI_CLOSE, MCI_WAIT, 0);
    m_nDevice = -1;
    return 0;  // no MIDI output
  }
  MCI_PLAY_PARMS play;
  play.dwCallback = DWORD_PTR(m_hWnd);
  play.dwFrom = 0;
  if (mciSendCommand(UINT(m_nDevice), MCI_PLAY, MCI_FROM | (notify && m_hWnd ? MCI_NOTIFY : 0), DWORD_PTR(&play)) !=
      0) {
    mciSendCommand(UINT(m_nDevice), MCI_CLOSE, MCI_WAIT, 0);
    m_nDevice = -1;
    return 0;
  }
  return 1;
}

// Rewinds the device that is already open. On failure it also clears m_nPlayingMusic, so the next
// PlayGameMidi for the same piece opens it anew instead of taking it as playing.
int CClientMultimedia::PlayFromStart() {
  if (m_nDevice < 0) return 0;
  MCI_PLAY_PARMS play;
  play.dwCallback = DWORD_PTR(m_hWnd);
  play.dwFrom = 0;
  if (mciSendCommand(UINT(m_nDevice), MCI_PLAY, MCI_FROM | (m_hWnd ? MCI_NOTIFY : 0), DWORD_PTR(&play)) != 0) {
    mciSendCommand(UINT(m_nDevice), MCI_CLOSE, MCI_WAIT, 0);
    m_nDevice = -1;
    m_nPlayingMusic = -1;
    return 0;
  }
  return 1;
}

int CClientMultimedia::RestartCurrentMidi() { return PlayFromStart(); }

int CClientMultimedia::StopMidi() {
  if (m_nDevice >= 0) mciSendCommand(UINT(m_nDevice), MCI_CLOSE, MCI_WAIT, 0);
  m_nDevice = -1;
  if (m_bTempFile) {
    ::DeleteFile(m_szTempPath);
    m_bTempFile = 0;
  }
  m_nCurrentMusic = m_nPlayingMusic = m_nResourceMusic = -1;
  return 1;
}

LRESULT CClientMultimedia::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The piece ended: play it again, so music loops until stopped. A late notice of a
  // sequence already closed is not the one playing now.
  if (message == MM_MCINOTIFY) {
    // Other notices, such as those for an aborted or superseded play, are swallowed without a
    // restart.
    if (wParam == MCI_NOTIFY_SUCCESSFUL && m_nDevice >= 0 && int(lParam) == m_nDevice) PlayFromStart();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

int CClientMultimedia::StartAppServices() {
  if (!g_pIdentity || !g_pSettings) return 1;
  const std::string section = std::string("App_") + g_pIdentity->GetModuleName();
  const int module = g_pIdentity->GetModuleID();
  g_pSettings->GetSetting("MMedia", "Sound", m_bSoundOn);
  int music = 1;
  g_pSettings->GetSetting("MMedia", "Music", music);
  if (!music) return 1;
  CString title;
  // Without a saved title, the first piece of this module's category is used, or the list's first
  // piece if there is none.
  if (!g_pSettings->GetSetting(section.c_str(), "Music", title)) GetMidiTitle(GetDefaultMidi(module, ""), title);
  PlayGameMidi(module, title, 0);
  return 1;
}

int CClientMultimedia::FinishAppServices() {
  if (g_pIdentity && g_pSettings) {
    g_pSettings->SetSetting("MMedia", "Sound", m_bSoundOn);
    // Read before StopMidi below, which resets the index and would make the music look switched
    // off.
    const int music = m_nCurrentMusic >= 0 ? 1 : 0;
    g_pSettings->SetSetting("MMedia", "Music", music);
    CString title;
    if (music && GetMidiTitle(m_nCurrentMusic, title))
      g_pSettings->SetSetting((std::string("App_") + g_pIdentity->GetModuleName()).c_str(), "Music", title, 0);
  }
  StopMidi();
  StopSound();
  return 1;
}

int CClientMultimedia::PauseAppServices(int pause) {
  if (pause) {
    if (m_nDevice >= 0) mciSendCommand(UINT(m_nDevice), MCI_PAUSE, 0, 0);
    if (m_bSoundOn) {
      waveOutGetVolume(nullptr, &g_dwSavedVolume);
      waveOutSetVolume(nullptr, 0);
    }
  } else {
    if (m_nDevice >= 0) {
      MCI_PLAY_PARMS play;
      play.dwCallback = DWORD_PTR(m_hWnd);
      // Without MCI_FROM the piece goes on from where it was paused. The notice is requested again
      // so that it still loops at its end.
      mciSendCommand(UINT(m_nDevice), MCI_PLAY, m_hWnd ? MCI_NOTIFY : 0, DWORD_PTR(&play));
    }
    if (m_bSoundOn) waveOutSetVolume(nullptr, g_dwSavedVolume);
  }
  return 1;
}

int CClientMultimedia::PlayMidi(UINT, int) { return 0; }

int CClientMultimedia::LoadResourceMidi(UINT) { return 0; }
