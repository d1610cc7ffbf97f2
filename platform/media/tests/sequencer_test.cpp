/*
 * Checks how MIDI pieces are opened, played, paused, sought and closed, in real time. Most tests
 * go through mciSendCommand with a file on disk and a window handle, so a play's outcome comes
 * back as a posted message that Inbox records. The others hand bytes straight to
 * media::OpenSequence and get the outcome through a callback, usually a Notices collector. Both
 * collectors stamp each arrival, and the tests compare those times with the known length of the
 * piece, in which each unit of Piece(n) lasts 500 ms. Open pieces are shared by the whole process,
 * so the fixture closes them all after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/media/Media.h"
#include "platform/media/Sound.h"
#include "platform/media/tests/Fixtures.h"

using namespace fixtures;
namespace media = platform::media;
namespace fs = std::filesystem;

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Collects what the sequencer posts, as the window side's queue would.
struct Inbox {
  struct Message {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Taken when the notice is posted, so a slow wake-up of the waiting test does not count in the
    // timing checks.
    Clock::time_point at;
  };
  // Guards got, which the poster fills while the test thread may be waiting on or copying it.
  std::mutex mu;
  std::condition_variable cv;
  std::vector<Message> got;

  // The poster is process-wide and captures this, so an Inbox must exist before the play whose
  // notices it should see.
  Inbox() {
    media::SetMessagePoster([this](HWND h, UINT m, WPARAM w, LPARAM l) {
      std::lock_guard lk(mu);
      got.push_back({h, m, w, l, Clock::now()});
      cv.notify_all();
      return true;
    });
  }
  // Detaches the poster before the members go away. An Inbox local to a test is gone by the time
  // TearDown closes the devices, and the notices of that close must not reach it.
  ~Inbox() { media::SetMessagePoster(nullptr); }
  // The first message with this code, waiting up to `seconds`.
  std::optional<Message> WaitFor(WPARAM code, double seconds = 5) {
    std::unique_lock lk(mu);
    std::optional<Message> found;
    // The predicate is tested before any waiting, so a message that came earlier is found at once.
    // Messages are not consumed: asking twice for one code returns the same first message. On
    // time-out found stays empty.
    cv.wait_for(lk, std::chrono::duration<double>(seconds), [&] {
      for (auto& m : got)
        if (m.wParam == code) return found = m, true;
      return false;
    });
    return found;
  }
  // Copies the codes in order of arrival, so a test can check the whole history and catch a notice
  // that is extra or missing.
  std::vector<WPARAM> Codes() {
    std::lock_guard lk(mu);
    std::vector<WPARAM> codes;
    for (auto& m : got) codes.push_back(m.wParam);
    return codes;
  }
};

// Notices from the core interface, in order.
struct Notices {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::pair<media::Notice, Clock::time_point>> got;
  // The returned callback holds a pointer to this object, which must therefore outlive every play
  // it is given to.
  media::NoticeFn Fn() {
    return [this](media::Notice n) {
      std::lock_guard lk(mu);
      got.emplace_back(n, Clock::now());
      cv.notify_all();
    };
  }
  // Waits for at least n notices and returns false on time-out; a further notice does not make it
  // fail.
  bool WaitCount(std::size_t n, double seconds = 5) {
    std::unique_lock lk(mu);
    return cv.wait_for(lk, std::chrono::duration<double>(seconds), [&] { return got.size() >= n; });
  }
};

// Gives each test a fresh temporary folder with a Sounds/Music tree, and helpers that wrap the MCI
// parameter blocks.
class Sequencer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "media-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards. A failure
    // here is fatal, and the test body is then not run.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "Sounds" / "Music");
  }
  void TearDown() override {
    // Closes what a test left open, including one that stopped early at an ASSERT; otherwise its
    // pieces would still be open in the next test.
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, MCI_WAIT, 0);
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const Buf& bytes) {
    fs::path p = dir_ / "Sounds" / "Music" / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone opens the path.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }
  // The system names files with backslashes and does not mind case.
  std::string SystemPath(const std::string& name) {
    // Only the part below dir_ changes case. With dir_ as /tmp/media-ab, "tune.MUS" becomes
    // \tmp\media-ab\sounds\MUSIC\tune.MUS, which has to be matched to Sounds/Music/Tune.mus on
    // disk.
    std::string s = dir_.string() + "\\sounds\\MUSIC\\" + name;
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }
  MCIERROR Open(const std::string& path, MCIDEVICEID* id, const char* type = "sequencer") {
    MCI_OPEN_PARMS open;
    open.lpstrDeviceType = type;
    open.lpstrElementName = path.c_str();
    MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, DWORD_PTR(&open));
    // The id is copied even when the open failed, so callers must look at the error first.
    if (id) *id = open.wDeviceID;
    return err;
  }
  // Returns dwReturn whether or not the command succeeded; pass err where a 0 could be either a
  // value or a failure.
  DWORD_PTR Status(MCIDEVICEID id, DWORD item, MCIERROR* err = nullptr) {
    MCI_STATUS_PARMS st;
    st.dwItem = item;
    MCIERROR e = mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, DWORD_PTR(&st));
    if (err) *err = e;
    return st.dwReturn;
  }
  // The callback field carries the window that the notice is addressed to, and MCI_FROM is what
  // makes dwFrom count.
  MCIERROR PlayFrom0(MCIDEVICEID id, HWND hwnd, DWORD extra = 0) {
    MCI_PLAY_PARMS play;
    play.dwCallback = DWORD_PTR(hwnd);
    play.dwFrom = 0;
    return mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_NOTIFY | extra, DWORD_PTR(&play));
  }
  fs::path dir_;
  // An arbitrary value, not a real window: the tests only check that it comes back unchanged in
  // the message.
  HWND window_ = reinterpret_cast<HWND>(0x4242);
};

}  // namespace

TEST_F(Sequencer, OpensAMusicFileByTheSystemsPath) {
  Write("Tune.mus", MusicFile(Piece(3), 9999, "Lobby"));
  MCIDEVICEID id = 0;
  ASSERT_EQ(Open(SystemPath("tune.MUS"), &id), 0u);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 1500u);
  // Starts non-zero so that the 0 expected below has to come from the command.
  MCIERROR err = 1;
  EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT, &err), MCI_SEQ_MAPPER);
  EXPECT_EQ(err, 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 0u);
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0), 0u);
  // After the close the id is dead. The 0 returned is not one of the MCI modes, and the reason is
  // in err.
  EXPECT_EQ(Status(id, MCI_STATUS_MODE, &err), 0u);
  EXPECT_EQ(err, MCIERR_INVALID_DEVICE_ID);
}

TEST_F(Sequencer, RefusesWhatItCannotOpen) {
  // Begins like a MIDI file but stops after seven bytes, in the middle of the header.
  Write("Noise.mus", Buf{'M', 'T', 'h', 'd', 1, 2, 3});
  Write("Empty.mus", MusicFile(Midi(0, 96, {Track({EndOfTrack()})}), 1, "Nothing"));
  std::string tune = Write("Tune.mus", MusicFile(Piece(1), 1, "T"));
  MCIDEVICEID id;
  // The name exists but is a folder, which must be reported as a missing file, not as a bad one.
  fs::create_directory(dir_ / "Sounds" / "Music" / "Folder.mus");
  EXPECT_EQ(Open(SystemPath("Missing.mus"), &id), MCIERR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(SystemPath("Folder.mus"), &id), MCIERR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(SystemPath("Noise.mus"), &id), MCIERR_INVALID_FILE);
  EXPECT_EQ(Open(SystemPath("Empty.mus"), &id), MCIERR_INVALID_FILE) << "a piece of no length would spin a loop";
  // The file itself is good and the path is native, so only the device type can cause the refusal.
  EXPECT_EQ(Open(tune, &id, "waveaudio"), MCIERR_INVALID_DEVICE_NAME);
  MCI_OPEN_PARMS noElement;
  noElement.lpstrDeviceType = "sequencer";
  // Without MCI_OPEN_ELEMENT no file is named, even though a parameter block is given; the next
  // call is the reverse, with the flag set and no block.
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, DWORD_PTR(&noElement)), MCIERR_MISSING_PARAMETER);
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, 0), MCIERR_NULL_PARAMETER_BLOCK);
  // Nothing is open at this point, so 77 names no device. An unknown command is reported as such
  // even with a bad id, so the command is judged before the device.
  EXPECT_EQ(mciSendCommand(77, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);
  EXPECT_EQ(mciSendCommand(77, MCI_STOP, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
  EXPECT_EQ(mciSendCommand(77, 0x0999, 0, 0), MCIERR_UNRECOGNIZED_COMMAND);
  // A refused open must leave no half-opened piece behind.
  EXPECT_TRUE(media::OpenSequences().empty());
}

TEST_F(Sequencer, EndOfPieceNoticeIsPostedToTheWindow) {
  Inbox inbox;
  Write("Tune.mus", MusicFile(Piece(2), 9999, "Lobby"));
  MCIDEVICEID id;
  ASSERT_EQ(Open(SystemPath("Tune.mus"), &id), 0u);
  auto t0 = Clock::now();
  ASSERT_EQ(PlayFrom0(id, window_), 0u);
  EXPECT_LT(Since(t0), 0.3) << "playing must not block the caller";
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);

  auto end = inbox.WaitFor(MCI_NOTIFY_SUCCESSFUL);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->hwnd, window_);
  EXPECT_EQ(end->message, MM_MCINOTIFY);
  EXPECT_EQ(end->lParam, LPARAM(id));
  double s = std::chrono::duration<double>(end->at - t0).count();
  // Two units last 1000 ms; the lower bound allows 50 ms of timer slack, and the wide upper one
  // allows for a loaded machine.
  EXPECT_GE(s, 0.95);
  EXPECT_LT(s, 5.0);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
  // At its natural end the piece stays at its full length and is not rewound.
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1000u);
  // Exactly one notice for one play.
  EXPECT_EQ(inbox.Codes(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
}

TEST_F(Sequencer, NoticeArrivesThroughACallback) {
  Buf piece = Piece(1);
  unsigned id = 0;
  ASSERT_EQ(media::OpenSequence(media::Bytes(piece), &id), media::Result::Ok);
  Notices notices;
  auto t0 = Clock::now();
  ASSERT_EQ(media::PlaySequence(id, 0u, notices.Fn()), media::Result::Ok);
  ASSERT_TRUE(notices.WaitCount(1));
  EXPECT_EQ(notices.got[0].first, media::Notice::Successful);
  EXPECT_GE(std::chrono::duration<double>(notices.got[0].second - t0).count(), 0.45);
  media::CloseSequence(id);
}

TEST_F(Sequencer, ReceiverMayPlayAgainFromItsNotice) {
  // The music service loops a piece by playing it again when it ends.
  Buf piece = Midi(0, 96, {Track({NoteOn(0), NoteOff(48), EndOfTrack()})});  // 250 ms
  unsigned id = 0;
  ASSERT_EQ(media::OpenSequence(media::Bytes(piece), &id), media::Result::Ok);
  std::mutex mu;
  std::condition_variable cv;
  int ends = 0;
  // A named std::function, so that the callback can pass itself to the next play. It is captured
  // by reference and must live until the last notice has come.
  std::function<void(media::Notice)> again = [&](media::Notice n) {
    std::lock_guard lk(mu);
    if (n != media::Notice::Successful) return;
    // Plays again with mu held, so a notice delivered inside this call would deadlock; it has to
    // come after PlaySequence returns.
    if (++ends < 3) media::PlaySequence(id, 0u, again);
    cv.notify_all();
  };
  auto t0 = Clock::now();
  ASSERT_EQ(media::PlaySequence(id, 0u, again), media::Result::Ok);
  std::unique_lock lk(mu);
  ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(8), [&] { return ends == 3; }));
  // Three runs of 250 ms make 750 ms, less 50 ms of slack. A replay that ended at once would fall
  // short.
  EXPECT_GE(Since(t0), 0.7);
}

TEST_F(Sequencer, PauseAndResumeShiftTheEnd) {
  Buf piece = Midi(0, 100, {Track({NoteOn(0), NoteOff(240), EndOfTrack()})});  // 1200 ms
  unsigned id = 0;
  ASSERT_EQ(media::OpenSequence(media::Bytes(piece), &id), media::Result::Ok);
  // One collector for each play, so the abort from the pause cannot be mistaken for the end of the
  // resumed play.
  Notices first, second;
  auto t0 = Clock::now();
  media::PlaySequence(id, 0u, first.Fn());
  SleepMs(200);
  ASSERT_EQ(media::PauseSequence(id), media::Result::Ok);
  ASSERT_TRUE(first.WaitCount(1));
  EXPECT_EQ(first.got[0].first, media::Notice::Aborted);

  media::SequenceStatus st;
  media::GetSequenceStatus(id, &st);
  EXPECT_EQ(st.mode, media::Mode::Paused);
  std::uint32_t pausedAt = st.positionMs;
  EXPECT_GE(pausedAt, 150u);
  EXPECT_LT(pausedAt, 1200u);
  SleepMs(500);
  media::GetSequenceStatus(id, &st);
  EXPECT_EQ(st.positionMs, pausedAt) << "a paused piece moved on";

  auto resumed = Clock::now();
  // With no start position the play goes on from where it was paused.
  ASSERT_EQ(media::PlaySequence(id, std::nullopt, second.Fn()), media::Result::Ok);
  ASSERT_TRUE(second.WaitCount(1));
  EXPECT_EQ(second.got[0].first, media::Notice::Successful);
  double afterResume = std::chrono::duration<double>(second.got[0].second - resumed).count();
  // Only the rest of the piece is left to play: paused at 200 ms, the end is due 1.0 s after the
  // resume, and 0.95 s is accepted.
  EXPECT_GE(afterResume, (1200 - pausedAt) / 1000.0 - 0.05);
  // 1200 ms of music plus the 500 ms pause make 1.7 s, less 50 ms of slack.
  EXPECT_GE(std::chrono::duration<double>(second.got[0].second - t0).count(), 1.65);
}

TEST_F(Sequencer, StopSeekCloseAbortAndAnotherPlaySupersedes) {
  Inbox inbox;
  Write("Long.mus", MusicFile(Piece(8), 0, "Long"));  // 4 s
  MCIDEVICEID id;
  ASSERT_EQ(Open(SystemPath("Long.mus"), &id), 0u);
  ASSERT_EQ(PlayFrom0(id, window_), 0u);
  // The second play takes over from the first, whose window is told it was superseded, not
  // aborted.
  ASSERT_EQ(PlayFrom0(id, window_), 0u);
  ASSERT_TRUE(inbox.WaitFor(MCI_NOTIFY_SUPERSEDED, 1).has_value());
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, MCI_WAIT, 0), 0u);
  ASSERT_TRUE(inbox.WaitFor(MCI_NOTIFY_ABORTED, 1).has_value());
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);

  MCI_SEEK_PARMS seek;
  seek.dwTo = 1200;
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_TO | MCI_WAIT, DWORD_PTR(&seek)), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1200u);
  // dwTo still holds 1200, so reaching 4000 shows that the flag decides and the field is ignored.
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_END | MCI_WAIT, DWORD_PTR(&seek)), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 4000u);
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, DWORD_PTR(&seek)), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 0u);

  // Pause and resume through MCI: the position holds while paused.
  MCI_PLAY_PARMS play;
  play.dwCallback = DWORD_PTR(window_);
  // No MCI_FROM: the play starts at the current position, which the seek above put at 0.
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, DWORD_PTR(&play)), 0u);
  SleepMs(100);
  ASSERT_EQ(mciSendCommand(id, MCI_PAUSE, MCI_WAIT, 0), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PAUSE);
  DWORD_PTR held = Status(id, MCI_STATUS_POSITION);
  SleepMs(200);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), held);
  // The same block is passed again because its callback names the window for the resumed play's
  // notice.
  ASSERT_EQ(mciSendCommand(id, MCI_RESUME, MCI_NOTIFY, DWORD_PTR(&play)), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);

  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0), 0u);
  // Gives a late or surplus notice time to arrive before the exact list is compared.
  SleepMs(50);
  // In order: the first play replaced by the second, the second stopped, the third paused, and the
  // resumed one closed. The seeks add nothing, since no play was pending then.
  std::vector<WPARAM> want = {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_ABORTED, MCI_NOTIFY_ABORTED, MCI_NOTIFY_ABORTED};
  EXPECT_EQ(inbox.Codes(), want);
}

TEST_F(Sequencer, AllDeviceIdStopsAndClosesEveryDevice) {
  Write("A.mus", MusicFile(Piece(8), 1, "A"));
  Write("B.mus", MusicFile(Piece(8), 2, "B"));
  MCIDEVICEID a, b;
  ASSERT_EQ(Open(SystemPath("A.mus"), &a), 0u);
  ASSERT_EQ(Open(SystemPath("B.mus"), &b), 0u);
  EXPECT_NE(a, b);
  // Both pieces last 4 s, so they are still playing when the stop for all devices is sent.
  ASSERT_EQ(PlayFrom0(a, window_), 0u);
  ASSERT_EQ(PlayFrom0(b, window_), 0u);
  EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_STOP, MCI_WAIT, 0), 0u);
  EXPECT_EQ(Status(a, MCI_STATUS_MODE), MCI_MODE_STOP);
  EXPECT_EQ(Status(b, MCI_STATUS_MODE), MCI_MODE_STOP);
  EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, MCI_WAIT, 0), 0u);
  EXPECT_TRUE(media::OpenSequences().empty());
  // Nothing open: the same calls from another control's destructor still succeed.
  EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_STOP, MCI_WAIT, 0), 0u);
  EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, MCI_WAIT, 0), 0u);
}

TEST_F(Sequencer, WaitedPlayReturnsAtTheEnd) {
  Write("Tune.mus", MusicFile(Piece(1), 1, "T"));
  MCIDEVICEID id;
  ASSERT_EQ(Open(SystemPath("Tune.mus"), &id), 0u);
  MCI_PLAY_PARMS play;
  auto t0 = Clock::now();
  // With MCI_WAIT and no MCI_NOTIFY the call itself blocks for the 500 ms of the piece, in
  // contrast to the notified play, which must return at once.
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_WAIT, DWORD_PTR(&play)), 0u);
  EXPECT_GE(Since(t0), 0.45);
  EXPECT_LT(Since(t0), 4.0);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
}
