#pragma once
// The Let It Ride control opened by ProgID in a stand-in of the floor's frame on the headless
// screen, with the steps of a round as the tests drive them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "games/framework/testing/TestKit.h"
#include "games/letitride/RideCtrl.h"
#include "games/letitride/RideIds.h"
#include "games/letitride/tests/RideProbe.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"
#include "services/DibBitmapButton.h"

class RideFixture : public ::testing::Test {
 protected:
  // Before the client's objects are made (the server's address is read then).
  virtual void StartServer() {}
  virtual const char* Root() const { return "SOFTWARE\\T\\T"; }
  virtual void BeforeControl() {}
  void SetUp() override {
    ASSERT_EQ(::chdir(RIDE_INSTALL), 0);  // the pictures are found from the installation folder
    StartServer();
    if (HasFatalFailure()) return;
    process = std::make_unique<fwtest::ClientProcess>(Root());
    BeforeControl();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fwtest::OpenControlModule(RIDE_PROBE));
    ASSERT_TRUE(frame.CreateHost());
    Open();
  }
  void Open() {
    ASSERT_TRUE(platform::com::CreateControl(site, kRideProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
  }
  RideState State() {
    RideState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  bool Bet(int spot, int amount) { return site.SendMessage(kRideProbeBet, WPARAM(spot), LPARAM(amount)) == 1; }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  // Until the player may decide (or the round ended, or an error came).
  bool UntilDecision(int rounds) {
    return fwtest::PumpUntil([&] {
      RideState s = State();
      return s.rounds > rounds || s.errors > 0 || (!s.stepRunning && s.ride && s.betBack);
    });
  }
  bool UntilSettled(int rounds) {
    return fwtest::PumpUntil([&] {
      RideState s = State();
      return s.rounds > rounds || s.errors > 0;
    });
  }
  void Shot(const std::string& name) {
    fwtest::Pump(50);
    ::UpdateWindow(site.m_hWnd);
    std::filesystem::create_directories(RIDE_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(RIDE_SHOTS) + "/" + name));
  }

  std::unique_ptr<fwtest::ClientProcess> process;
  fwtest::TableHost frame;
  CWnd site;
};
