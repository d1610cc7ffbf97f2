// The blackjack control opened by ProgID in a stand-in of the floor's frame on the headless
// screen: free-chip rounds played with every button until they settle, the chips counted after
// each, and pictures of the table taken mid-round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "games/blackjack/OmbrelCtrl.h"
#include "games/blackjack/tests/OmbrelProbe.h"
#include "games/framework/testing/TestKit.h"
#include "outside/identity/CIDObj.h"
#include "platform/base/Module.h"
#include "platform/com/Control.h"
#include "platform/media/Sound.h"
#include "platform/registry/Registry.h"
#include "platform/screen/Screen.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::blackjack;

namespace {

using fwtest::PumpUntil;

class OmbrelTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chdir(OMBREL_INSTALL), 0);  // the pictures are found from the installation folder
    process = std::make_unique<fwtest::ClientProcess>();
    ASSERT_TRUE(fwtest::OpenControlModule(OMBREL_PROBE));
    ASSERT_TRUE(frame.CreateHost());
    ASSERT_TRUE(platform::com::CreateControl(site, kOmbrelProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
  }

  OmbrelState State() {
    OmbrelState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  void Shot(const std::string& name) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    ::UpdateWindow(site.m_hWnd);
    fs::create_directories(OMBREL_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(OMBREL_SHOTS) + "/" + name));
  }

  std::unique_ptr<fwtest::ClientProcess> process;
  fwtest::TableHost frame;
  CWnd site;
};

// Picks the button to press: each kind in turn where the rules allow it.
int Choose(const OmbrelState& s, int turn) {
  const int order[] = {ID_SPLIT, ID_INSURANCE, ID_DOUBLE, ID_HIT, ID_STAY};
  const int total = GetTotal(s.player.Current());
  for (int k = 0; k < 5; ++k) {
    int id = order[(turn + k) % 5];
    if (!(s.enabled & ButtonOf(id))) continue;
    if (id == ID_HIT && total >= 17) continue;
    return id;
  }
  return (s.enabled & kStay) ? ID_STAY : 0;
}

// The screen's pixels in r (control coordinates) that are not the table picture's there.
int DifferFromTable(HWND control, const RECT& r) {
  CDibBitmap table;
  if (!table.LoadBitmapA("Bitmaps//Games//Ombrel//Ombrel.bmp") || table.BitCount() != 8) return -1;
  POINT origin{0, 0};
  ::ClientToScreen(control, &origin);
  int differ = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    const DWORD* screen = reinterpret_cast<const DWORD*>(platform::screen::Frame().Row(origin.y + y));
    for (int x = r.left; x < r.right; ++x) {
      const RGBQUAD q = table.ColorTable()[table.RowFromTop(y)[x]];
      const DWORD v = screen[origin.x + x];
      if (BYTE(v >> 16) != q.rgbRed || BYTE(v >> 8) != q.rgbGreen || BYTE(v) != q.rgbBlue) ++differ;
    }
  }
  return differ;
}

// The screen's pixels in r (control coordinates) in a colour of the hand totals.
int TotalPixels(HWND control, const RECT& r) {
  POINT origin{0, 0};
  ::ClientToScreen(control, &origin);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    const DWORD* screen = reinterpret_cast<const DWORD*>(platform::screen::Frame().Row(origin.y + y));
    for (int x = r.left; x < r.right; ++x) {
      const DWORD v = screen[origin.x + x] & 0xFFFFFF;
      if (v == 0xFFFF00 || v == 0x00FFFF || v == 0xFF0000) ++n;
    }
  }
  return n;
}

const RECT kDealerHand{273, 34, 527, 167}, kPlayerHand{273, 320, 527, 450};
// The totals' line above each side's cards.
const RECT kDealerTotal{273, 34, 527, 48}, kPlayerTotal{273, 320, 527, 334};

}  // namespace



TEST_F(OmbrelTable, FreeRoundsWithEveryButtonKeepTheChipsRight) {
  AccountDialogs d;
  d.establish = [] { return 2; };  // not connected: free chips only
  d.message = [](const CString&, const CString&, UINT flags) { return (flags & MB_YESNO) ? IDYES : IDOK; };
  site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
  process->block.bEstablished = 0;
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  OmbrelState s = State();
  ASSERT_GT(s.chips.free, 4);
  EXPECT_EQ(s.enabled, 0u);
  EXPECT_EQ(s.lastText, 10000u);
  // The shoe was shuffled: its animation is put away, the shoe at rest on its last frame.
  EXPECT_EQ(s.shuffleFrames, 2);
  EXPECT_FALSE(s.shuffleShown);
  EXPECT_EQ(s.shoeFrame, 4);

  unsigned seen = 0;  // the buttons pressed over all rounds
  bool shotDealt = false, shotSplit = false, shotSettled = false;
  // The settled table is seen during the settlement's wait, from a timer; then a key ends
  // the wait, as a player's key does.
  int cutShort = 0;
  frame.onTimer = [&] {
    OmbrelState t = State();
    const bool result = t.lastText == kTextFreeWin || t.lastText == kTextNoWin || t.lastText == kTextBothNaturals ||
                        t.lastText == kTextFreeWinCents;
    if (!result || t.enabled != 0 || t.stepRunning) return;
    if (!shotSettled) {
      shotSettled = true;
      Shot("ombrel-settled.png");
    }
    if (cutShort == t.rounds) {
      ++cutShort;
      ::PostMessage(site.m_hWnd, WM_KEYDOWN, 'Z', 1);
    }
  };
  ::SetTimer(frame.m_hWnd, 1, 300, nullptr);
  int lastBet = 0;
  for (int round = 0; round < 6; ++round) {
    s = State();
    const int freeBefore = s.chips.free, refillsBefore = s.refills;
    if (round == 1 && freeBefore >= lastBet) {
      // Space lays the last round's bet again.
      site.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
      ASSERT_TRUE(PumpUntil([&] { return State().fieldTotal == -lastBet; }, 5000));
    } else {
      ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, WPARAM(std::min(4, freeBefore)), 1), 1);
    }
    lastBet = std::min(4, freeBefore);
    ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
    EXPECT_EQ(State().lastText, 10037u);
    Press(ID_DEAL);
    int turn = round;
    while (true) {
      ASSERT_TRUE(PumpUntil([&] {
        OmbrelState t = State();
        return t.rounds > round || (!t.stepRunning && (t.enabled & kPlayButtons));
      })) << "round " << round << " left without a button";
      s = State();
      if (s.rounds > round) break;
      // The cards are out: the line no longer says "Dealing...", it asks for insurance
      // while that is open.
      EXPECT_EQ(s.lastText, (s.enabled & kInsurance) ? 10300u : 0u) << "round " << round;
      EXPECT_EQ(s.shoeFrame, 4) << "the shoe back at rest after the cards flew";
      if (!shotDealt) {
        Shot("ombrel-dealt.png");
        shotDealt = true;
      }
      if (s.player.Count() > 1 && !shotSplit) {
        Shot("ombrel-split.png");
        shotSplit = true;
      }
      int id = Choose(s, turn++);
      ASSERT_NE(id, 0);
      seen |= ButtonOf(id);
      Press(id);
    }
    s = State();
    EXPECT_FALSE(s.stepRunning);
    EXPECT_TRUE(s.exitEnabled && s.buyEnabled);
    EXPECT_EQ(s.fieldTotal, 0);
    // The rack holds what it held, less the stakes, plus what the round paid (and a free
    // dollar completed by the cents); an empty free stack is filled again.
    int expected = freeBefore - s.lastStaked + s.lastPayout;
    if (s.refills == refillsBefore + 1 && expected == 0) expected = 25;
    if (s.refills == refillsBefore || expected == 25) {
      EXPECT_EQ(s.chips.free, expected) << "round " << round << ": " << s.chips.free << " vs " << expected;
    }
    EXPECT_EQ(s.lastText, 10000u);
  }
  EXPECT_NE(seen & (kHit | kStay), 0u);
  ::KillTimer(frame.m_hWnd, 1);
  frame.onTimer = nullptr;
  EXPECT_TRUE(shotSettled);
  EXPECT_EQ(frame.closeRequests, 0);
}

TEST_F(OmbrelTable, BetBelowTheMinimumKeepsDealDisabled) {
  AccountDialogs d;
  d.login = [](int* balance, CString* user, CString*, int*, const char*, int) {
    *balance = 10000;
    *user = "ann";
    return 1;
  };
  site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
  process->block.bEstablished = 1;  // connected: the log-in runs at the start, limits 5 to 100
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(State().chips, (ChipCounts{0, 0, 10, 25}));
  // $1 of money is below the minimum: the table says so and Deal stays off.
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 1, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().lastText == kTextMinimum; }, 5000));
  EXPECT_EQ(State().fieldTotal, 1);
  EXPECT_FALSE(State().enabled & kDeal);
  Press(ID_DEAL);
  EXPECT_FALSE(State().stepRunning);
  // $4 more make the minimum: Deal comes on.
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 4, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }, 5000));
  EXPECT_EQ(State().fieldTotal, 5);
  // A press of a play button outside a round does nothing.
  Press(ID_HIT);
  EXPECT_FALSE(State().stepRunning);
  EXPECT_EQ(State().player.hands[0].size(), 0u);
}

// Free chips are never below the minimum: one free chip turns Deal on at once.
TEST_F(OmbrelTable, OneFreeChipEnablesDeal) {
  AccountDialogs d;
  d.establish = [] { return 2; };
  site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
  process->block.bEstablished = 0;
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 1, 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }, 5000));
  EXPECT_EQ(State().fieldTotal, -1);
}

// The control's destruction stops and closes every MCI device of the process.
TEST_F(OmbrelTable, DestructionClosesTheMciDevices) {
  MCI_OPEN_PARMS open;
  open.lpstrDeviceType = "sequencer";
  const std::string file = std::string(OMBREL_INSTALL) + "/Sounds/Music/Ombrel.mus";
  open.lpstrElementName = file.c_str();
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&open)), 0u);
  MCI_STATUS_PARMS status;
  status.dwItem = MCI_STATUS_MODE;
  ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status)), 0u);
  site.DestroyWindow();
  EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status)),
            MCIERR_INVALID_DEVICE_ID);
}

// The shuffle's window stands over the table text: when it is put away, the control paints
// that part of the table again, which must be the table picture's same part, row for row.
TEST_F(OmbrelTable, APartOfTheTablePaintedAgainIsThePicturesSamePart) {
  AccountDialogs d;
  d.establish = [] { return 2; };
  site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
  process->block.bEstablished = 0;
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_FALSE(State().shuffleShown);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  ::UpdateWindow(site.m_hWnd);
  // Only the shuffle's area, as its hiding asks.
  RECT shuffle{300, 80, 500, 210};
  ::InvalidateRect(site.m_hWnd, &shuffle, FALSE);
  ::UpdateWindow(site.m_hWnd);
  // Below the dealer's hand window: the middle of the table's "pays 3 to 2" line.
  EXPECT_EQ(DifferFromTable(site.m_hWnd, RECT{300, 168, 500, 210}), 0);
}

// While the cards fly they lie face down and have no total; turned, the player's shows; once
// the round is settled both sides are the bare table again, as betting reopens.
TEST_F(OmbrelTable, FaceDownCardsShowNoTotalAndASettledRoundLeavesTheTableClear) {
  AccountDialogs d;
  d.establish = [] { return 2; };
  site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
  process->block.bEstablished = 0;
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 4, 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }, 5000));
  Press(ID_DEAL);
  // The deal's answer is not taken yet: four backs on the table.
  EXPECT_EQ(TotalPixels(site.m_hWnd, kDealerTotal), 0);
  EXPECT_EQ(TotalPixels(site.m_hWnd, kPlayerTotal), 0);
  EXPECT_GT(DifferFromTable(site.m_hWnd, kPlayerHand), 0) << "the backs are drawn";

  ASSERT_TRUE(PumpUntil([&] {
    OmbrelState t = State();
    return t.rounds > 0 || (!t.stepRunning && (t.enabled & kPlayButtons));
  }));
  if (State().rounds == 0) {
    EXPECT_GT(TotalPixels(site.m_hWnd, kPlayerTotal), 0);
    while (State().rounds == 0) {
      ASSERT_TRUE(State().enabled & kStay);
      Press(ID_STAY);
      ASSERT_TRUE(PumpUntil([&] {
        OmbrelState t = State();
        return t.rounds > 0 || (!t.stepRunning && (t.enabled & kPlayButtons));
      }));
    }
  }
  EXPECT_EQ(State().lastText, 10000u);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(DifferFromTable(site.m_hWnd, kDealerHand), 0);
  EXPECT_EQ(DifferFromTable(site.m_hWnd, kPlayerHand), 0);
}
