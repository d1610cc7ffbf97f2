#pragma once
// The platform's sound and MCI calls, as the system's code makes them, over platform::media.
// Only what the system uses: WAVE from memory (or a "WAVE" resource) on one channel, the "sequencer"
// device type, and the volumes of the first wave and MIDI output of this process.
#include <cstdint>

#include "platform/Export.h"
#include "platform/base/Types.h"

using MMRESULT = UINT;
using MCIERROR = DWORD;
using MCIDEVICEID = UINT;
typedef struct HWAVEOUT__* HWAVEOUT;
typedef struct HMIDIOUT__* HMIDIOUT;

// --- PlaySound / sndPlaySound
constexpr DWORD SND_SYNC = 0x0000;       // return when the sound has played
constexpr DWORD SND_ASYNC = 0x0001;      // return at once
constexpr DWORD SND_NODEFAULT = 0x0002;  // there is no default sound here; accepted
constexpr DWORD SND_MEMORY = 0x0004;     // the name points at RIFF WAVE bytes
constexpr DWORD SND_LOOP = 0x0008;       // with SND_ASYNC: until stopped or replaced
constexpr DWORD SND_NOSTOP = 0x0010;     // fail rather than replace a sound playing
constexpr DWORD SND_PURGE = 0x0040;      // stop
constexpr DWORD SND_NOWAIT = 0x00002000; // the channel is never busy; accepted
constexpr DWORD SND_RESOURCE = 0x00040004;  // a "WAVE" resource of the module, by name or id

// A null sound (or SND_PURGE) stops the sound playing. SND_MEMORY data must hold the whole RIFF
// chunk its header announces, as a resource does.
PLATFORM_API BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
PLATFORM_API BOOL sndPlaySound(LPCSTR pszSound, UINT fuSound);

// --- MCI
constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = MCIDEVICEID(-1);

constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_SEEK = 0x0807;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_PAUSE = 0x0809;
constexpr UINT MCI_STATUS = 0x0814;
constexpr UINT MCI_RESUME = 0x0855;

// Flags of every command.
constexpr DWORD MCI_NOTIFY = 0x00000001;  // post MM_MCINOTIFY to the window in dwCallback
constexpr DWORD MCI_WAIT = 0x00000002;    // return when the command is done (a play: at its end)
constexpr DWORD MCI_FROM = 0x00000004;
constexpr DWORD MCI_TO = 0x00000008;
// MCI_OPEN
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
// MCI_SEEK
constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
constexpr DWORD MCI_SEEK_TO_END = 0x00000200;
// MCI_STATUS
constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;    // milliseconds
constexpr DWORD MCI_STATUS_POSITION = 0x00000002;  // milliseconds
constexpr DWORD MCI_STATUS_MODE = 0x00000004;
constexpr DWORD MCI_STATUS_READY = 0x00000007;
constexpr DWORD MCI_SEQ_STATUS_PORT = 0x00004003;  // fails where no MIDI output renders the piece

constexpr DWORD MCI_MODE_STOP = 525;
constexpr DWORD MCI_MODE_PLAY = 526;
constexpr DWORD MCI_MODE_PAUSE = 529;
constexpr DWORD MCI_SEQ_MAPPER = 65535;  // the port number reported

// MM_MCINOTIFY: wParam one of the codes below, lParam the device id.
constexpr UINT MM_MCINOTIFY = 0x03B9;
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Results of mciSendCommand: 0 is success.
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
constexpr MCIERROR MCIERR_OUT_OF_MEMORY = 264;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = 274;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
constexpr MCIERROR MCIERR_INVALID_FILE = 296;
constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = 297;
constexpr MCIERROR MCIERR_SEQ_NOMIDIPRESENT = 343;

struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback = 0;  // the window (HWND) that MCI_NOTIFY posts to
};
struct MCI_OPEN_PARMS {
  DWORD_PTR dwCallback = 0;
  MCIDEVICEID wDeviceID = 0;  // out
  LPCSTR lpstrDeviceType = nullptr;
  LPCSTR lpstrElementName = nullptr;
  LPCSTR lpstrAlias = nullptr;
};
struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwFrom = 0;
  DWORD dwTo = 0;
};
struct MCI_SEEK_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwTo = 0;
};
struct MCI_STATUS_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD_PTR dwReturn = 0;  // out
  DWORD dwItem = 0;
  DWORD dwTrack = 0;
};

// MCI_OPEN opens the device type "sequencer" on a file (a standard MIDI file, anything after its
// last track ignored). MCI_PLAY/MCI_RESUME without MCI_FROM play on from where the device stands.
// MCI_STOP and MCI_CLOSE also take MCI_ALL_DEVICE_ID: every open device of the process.
PLATFORM_API MCIERROR mciSendCommand(MCIDEVICEID id, UINT uMsg, DWORD_PTR fdwCommand, DWORD_PTR dwParam);

// --- Volumes: low word left, high word right, 0..0xFFFF. Only the first device (0) exists.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
PLATFORM_API MMRESULT waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume);
PLATFORM_API MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume);
PLATFORM_API MMRESULT midiOutGetVolume(HMIDIOUT hmo, LPDWORD pdwVolume);
PLATFORM_API MMRESULT midiOutSetVolume(HMIDIOUT hmo, DWORD dwVolume);
