// The platform's names for sound (PlaySound, mciSendCommand, the volume calls) over platform::media.
#include "platform/media/Sound.h"

#include <strings.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/media/Output.h"

namespace media = platform::media;

namespace {

// SND_MEMORY gives a pointer only; the RIFF header says how far the data goes. A size beyond any
// sound's is taken for garbage rather than read.
constexpr std::uint32_t kMaxMemoryWave = 64u << 20;

// Yields an empty range for memory that does not begin with RIFF or announces too much, and
// PlaySound hands that range on to PlayEffect. A pointer that does begin with RIFF must have at
// least 8 readable bytes.
media::Bytes MemoryWave(const char* p) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(p);
  if (std::memcmp(b, "RIFF", 4) != 0) return {};
  // Built byte by byte, so neither the pointer's alignment nor the host's byte order matters: 0x88
  // 0 0 0 gives 136.
  std::uint32_t size = std::uint32_t(b[4]) | (std::uint32_t(b[5]) << 8) | (std::uint32_t(b[6]) << 16) |
                       (std::uint32_t(b[7]) << 24);
  if (size > kMaxMemoryWave) return {};
  // The RIFF size leaves out the tag and the size field, 8 bytes. A 44-byte header with 100 data
  // bytes says 136, and the range is 144.
  return media::Bytes(b, std::size_t(size) + 8);
}

// Failed shares its code with any value not listed, and it is the code mciSendCommand also gives
// for an exception.
MCIERROR FromResult(media::Result r) {
  switch (r) {
    case media::Result::Ok: return 0;
    case media::Result::BadDevice: return MCIERR_INVALID_DEVICE_ID;
    case media::Result::FileNotFound: return MCIERR_FILE_NOT_FOUND;
    case media::Result::InvalidFile: return MCIERR_INVALID_FILE;
    case media::Result::NoMidiOutput: return MCIERR_SEQ_NOMIDIPRESENT;
    case media::Result::Failed: break;
  }
  return MCIERR_OUT_OF_MEMORY;
}

bool IsOpen(MCIDEVICEID id) {
  media::SequenceStatus st;
  return media::GetSequenceStatus(id, &st) == media::Result::Ok;
}

// Reads any command's block through the generic one, which works because dwCallback is the first
// member of each MCI parameter struct. A new struct must keep it there.
DWORD_PTR Callback(DWORD_PTR param) {
  return param ? reinterpret_cast<const MCI_GENERIC_PARMS*>(param)->dwCallback : 0;
}

// For commands that are finished when they return. A play posts from its end callback instead.
void Notify(DWORD_PTR fdw, DWORD_PTR param, MCIDEVICEID id, WPARAM code) {
  if (fdw & MCI_NOTIFY)
    media::PostNotice(reinterpret_cast<HWND>(Callback(param)), MM_MCINOTIFY, code, LPARAM(id));
}

// wDeviceID is written only after the sequence has opened, so a failed open leaves the caller's
// block as it was. The type is compared without regard to case; lpstrAlias is not read.
MCIERROR Open(DWORD_PTR fdw, MCI_OPEN_PARMS* p) {
  if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
  if (!(fdw & MCI_OPEN_TYPE) || !p->lpstrDeviceType || ::strcasecmp(p->lpstrDeviceType, "sequencer") != 0)
    return MCIERR_INVALID_DEVICE_NAME;
  if (!(fdw & MCI_OPEN_ELEMENT) || !p->lpstrElementName) return MCIERR_MISSING_PARAMETER;
  unsigned id = 0;
  MCIERROR err = FromResult(media::OpenSequence(std::string(p->lpstrElementName), &id));
  if (err) return err;
  p->wDeviceID = id;
  Notify(fdw, DWORD_PTR(p), id, MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

// Serves MCI_PLAY and MCI_RESUME. With allowFrom false, MCI_FROM does not move the start, though
// it still demands a parameter block.
MCIERROR Play(MCIDEVICEID id, DWORD_PTR fdw, DWORD_PTR param, bool allowFrom) {
  if (!IsOpen(id)) return MCIERR_INVALID_DEVICE_ID;
  if ((fdw & (MCI_NOTIFY | MCI_FROM)) && !param) return MCIERR_NULL_PARAMETER_BLOCK;
  if (fdw & MCI_TO) return MCIERR_UNSUPPORTED_FUNCTION;
  // Empty and 0 differ: empty plays on from where the device stands, 0 starts over.
  std::optional<std::uint32_t> from;
  if (allowFrom && (fdw & MCI_FROM)) from = reinterpret_cast<const MCI_PLAY_PARMS*>(param)->dwFrom;

  // Read now and captured by value, since the caller's block may be gone when the play ends.
  HWND hwnd = reinterpret_cast<HWND>(Callback(param));
  bool notify = fdw & MCI_NOTIFY;
  struct Waiter {
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
  };
  // Shared between this call and the callback, so the mutex lives until the later of the two lets
  // go, also when this call returns early on an error.
  auto waiter = (fdw & MCI_WAIT) ? std::make_shared<Waiter>() : nullptr;
  media::NoticeFn onEnd;
  if (notify || waiter) {
    // The notice goes out unchanged as wParam, so media::Notice has to keep the numbers of the
    // MCI_NOTIFY_ codes. Posting comes before waking: a caller that asked for both returns with
    // its message already posted.
    onEnd = [hwnd, id, notify, waiter](media::Notice n) {
      if (notify) media::PostNotice(hwnd, MM_MCINOTIFY, WPARAM(n), LPARAM(id));
      if (waiter) {
        std::lock_guard lk(waiter->mu);
        waiter->done = true;
        waiter->cv.notify_all();
      }
    };
  }
  MCIERROR err = FromResult(media::PlaySequence(id, from, std::move(onEnd)));
  if (err || !waiter) return err;
  // Asked for: the caller blocks until the piece ends or something else ends this play.
  std::unique_lock lk(waiter->mu);
  // Testing done covers a play that ended before the wait began, as well as spurious wakeups. The
  // result is 0 however the play ended; only the posted notice tells which way.
  waiter->cv.wait(lk, [&] { return waiter->done; });
  return 0;
}

template <class Fn>
MCIERROR ForDevices(MCIDEVICEID id, DWORD_PTR fdw, DWORD_PTR param, Fn fn) {
  // Checked before fn runs, so a command that could not be notified changes nothing.
  if ((fdw & MCI_NOTIFY) && !param) return MCIERR_NULL_PARAMETER_BLOCK;
  if (id == MCI_ALL_DEVICE_ID) {
    // Results are dropped here: one device that fails does not keep the others from being handled,
    // and having none open counts as success.
    for (unsigned each : media::OpenSequences()) fn(each);
  } else {
    MCIERROR err = FromResult(fn(id));
    if (err) return err;
  }
  // One notice for the whole command, carrying the id as given, even when that is
  // MCI_ALL_DEVICE_ID.
  Notify(fdw, param, id, MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

// The status is fetched first, both to reject a bad id and to learn the length for a seek to the
// end. If several targets are flagged, start wins over end, and end over MCI_TO.
MCIERROR Seek(MCIDEVICEID id, DWORD_PTR fdw, DWORD_PTR param) {
  media::SequenceStatus st;
  if (media::GetSequenceStatus(id, &st) != media::Result::Ok) return MCIERR_INVALID_DEVICE_ID;
  std::uint32_t to;
  if (fdw & MCI_SEEK_TO_START) {
    to = 0;
  } else if (fdw & MCI_SEEK_TO_END) {
    to = st.lengthMs;
  } else if (fdw & MCI_TO) {
    if (!param) return MCIERR_NULL_PARAMETER_BLOCK;
    to = reinterpret_cast<const MCI_SEEK_PARMS*>(param)->dwTo;
  } else {
    return MCIERR_MISSING_PARAMETER;
  }
  return ForDevices(id, fdw, param, [to](unsigned d) { return media::SeekSequence(d, to); });
}

// dwReturn is set only when the item is answered, and the notice follows it, so the window never
// hears of a result not yet stored.
MCIERROR Status(MCIDEVICEID id, DWORD_PTR fdw, MCI_STATUS_PARMS* p) {
  if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
  if (!(fdw & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
  media::SequenceStatus st;
  if (media::GetSequenceStatus(id, &st) != media::Result::Ok) return MCIERR_INVALID_DEVICE_ID;
  switch (p->dwItem) {
    case MCI_STATUS_LENGTH: p->dwReturn = st.lengthMs; break;
    case MCI_STATUS_POSITION: p->dwReturn = st.positionMs; break;
    // A device that got past the status call above is open, and that is all ready means here.
    case MCI_STATUS_READY: p->dwReturn = TRUE; break;
    case MCI_STATUS_MODE:
      p->dwReturn = st.mode == media::Mode::Playing  ? MCI_MODE_PLAY
                    : st.mode == media::Mode::Paused ? MCI_MODE_PAUSE
                                                     : MCI_MODE_STOP;
      break;
    case MCI_SEQ_STATUS_PORT:
      if (!st.port) return MCIERR_SEQ_NOMIDIPRESENT;
      p->dwReturn = MCI_SEQ_MAPPER;
      break;
    default: return MCIERR_UNSUPPORTED_FUNCTION;
  }
  Notify(fdw, DWORD_PTR(p), id, MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

// The null handle stands for the one device there is; any other is refused before the out pointer
// is looked at.
MMRESULT GetVolume(const void* handle, LPDWORD out, DWORD (*get)()) {
  if (handle) return MMSYSERR_INVALHANDLE;
  if (!out) return MMSYSERR_INVALPARAM;
  *out = get();
  return MMSYSERR_NOERROR;
}

// 0x80004000 is split into left 0x4000 and right 0x8000.
MMRESULT SetVolume(const void* handle, DWORD volume, void (*set)(std::uint16_t, std::uint16_t)) {
  if (handle) return MMSYSERR_INVALHANDLE;
  set(LOWORD(volume), HIWORD(volume));
  return MMSYSERR_NOERROR;
}

}  // namespace

BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
  try {
    // Stopping comes before the flag checks, so it succeeds whatever else is set and whether or
    // not anything was playing.
    if (!pszSound || (fdwSound & SND_PURGE)) {
      media::StopEffect();
      return TRUE;
    }
    if ((fdwSound & SND_LOOP) && !(fdwSound & SND_ASYNC)) return FALSE;  // a waited loop never returns
    if ((fdwSound & SND_NOSTOP) && media::CurrentEffect().playing) return FALSE;
    media::Bytes bytes;
    // SND_RESOURCE contains the SND_MEMORY bit, so the whole mask is compared, and first. A plain
    // bit test would take SND_MEMORY for a resource, and the other order would read a resource id
    // as an address.
    if ((fdwSound & SND_RESOURCE) == SND_RESOURCE)
      bytes = media::FindWaveResource(hmod, pszSound);
    else if (fdwSound & SND_MEMORY)
      bytes = MemoryWave(pszSound);
    else
      return FALSE;  // sounds are never named by file or alias here
    // SND_SYNC is 0 and cannot be tested for; a missing SND_ASYNC means wait.
    media::EffectMode mode = !(fdwSound & SND_ASYNC)  ? media::EffectMode::Wait
                             : (fdwSound & SND_LOOP) ? media::EffectMode::Loop
                                                     : media::EffectMode::Async;
    return media::PlayEffect(bytes, mode) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

BOOL sndPlaySound(LPCSTR pszSound, UINT fuSound) { return PlaySound(pszSound, nullptr, fuSound); }

// The command decides what param points to. MCI_OPEN ignores id and returns the new one in its
// block. Exceptions, such as a failed allocation, end here as an error code and do not reach the
// caller.
MCIERROR mciSendCommand(MCIDEVICEID id, UINT uMsg, DWORD_PTR fdw, DWORD_PTR param) {
  try {
    switch (uMsg) {
      case MCI_OPEN: return Open(fdw, reinterpret_cast<MCI_OPEN_PARMS*>(param));
      case MCI_PLAY: return Play(id, fdw, param, true);
      case MCI_RESUME: return Play(id, fdw, param, false);
      case MCI_PAUSE: return ForDevices(id, fdw, param, [](unsigned d) { return media::PauseSequence(d); });
      case MCI_STOP: return ForDevices(id, fdw, param, [](unsigned d) { return media::StopSequence(d); });
      case MCI_CLOSE: return ForDevices(id, fdw, param, [](unsigned d) { return media::CloseSequence(d); });
      case MCI_SEEK: return Seek(id, fdw, param);
      case MCI_STATUS: return Status(id, fdw, reinterpret_cast<MCI_STATUS_PARMS*>(param));
      default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
  } catch (...) {
    return MCIERR_OUT_OF_MEMORY;
  }
}

MMRESULT waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume) {
  return GetVolume(hwo, pdwVolume, &media::EffectVolume);
}

MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
  return SetVolume(hwo, dwVolume, &media::SetEffectVolume);
}

MMRESULT midiOutGetVolume(HMIDIOUT hmo, LPDWORD pdwVolume) {
  return GetVolume(hmo, pdwVolume, &media::MusicVolume);
}

MMRESULT midiOutSetVolume(HMIDIOUT hmo, DWORD dwVolume) {
  return SetVolume(hmo, dwVolume, &media::SetMusicVolume);
}
