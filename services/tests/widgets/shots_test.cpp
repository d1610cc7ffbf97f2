// A game table put together from the installation's pictures: a row of buttons in each state,
// the money display, the message line and chip stacks, with a screenshot to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Host.h"
#include "platform/media/Media.h"
#include "services/ClientBackground.h"
#include "services/ClientMessage.h"
#include "services/ClientMultimedia.h"
#include "services/ClientMoney.h"
#include "services/ClientStack.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"
#include "platform/res/PackBinding.h"

using namespace wtest;

namespace {

// The whole client area is one blit of the picture, so anything drawn into that picture beforehand
// appears with it. Load the picture before the window opens: painting needs a section to select.
class Table : public Host {
 public:
  CDibBitmap picture;
  void OnPaint() override {
    CPaintDC dc(this);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    // A GDI bitmap can be selected into only one device context at a time, and the test selects
    // this same section to compose chips. Each user therefore puts the old object back when done.
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), picture.Section());
    dc.BitBlt(0, 0, 800, 600, &mem, 0, 0, SRCCOPY);
    ::SelectObject(mem.GetSafeHdc(), old);
  }
};

}  // namespace

TEST(Shots, TableWithButtonsMoneyMessageAndChips) {
  // The picture paths below are relative, so the process moves into the installation before it
  // loads anything.
  const char* dir = std::getenv("CASINO_DIR");
  ASSERT_TRUE(dir);
  ASSERT_EQ(chdir(dir), 0);
  CInitD bind(1);
  Table table;
  ASSERT_TRUE(table.picture.LoadBitmapA("Bitmaps\\Games\\Ombrel\\Ombrel.bmp"));
  ASSERT_TRUE(table.Open(0, 0, 800, 600));

  // Chips composed into the table's picture before it is shown.
  CClientStack ones(560, 420, "Bitmaps//Shared//Chips//chip1.bmp", RGB(255, 0, 255), 5, 10, 0);
  CClientStack fives(620, 420, "Bitmaps\\Shared\\Chips\\Chip5.bmp", RGB(255, 0, 255), 5, 10, 0);
  CClientStack tens(680, 420, "Bitmaps\\Shared\\Chips\\Chip10.bmp", RGB(255, 0, 255), 5, 10, 0);
  {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    // The chips are drawn through this context and also get the same picture as their background,
    // so what they save and restore are the pixels of the table itself.
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), table.picture.Section());
    RECT changed;
    for (auto* s : {&ones, &fives, &tens}) s->SetBackgroundDIB(&table.picture);
    ones.Push(&mem, &changed, 4, 0);
    fives.Push(&mem, &changed, 12, 0);
    tens.Push(&mem, &changed, 7, 0);
    // Seven pushed less two popped leaves the five expected below. The twelve fives go past the
    // ten chips a stack draws, yet all twelve count as items.
    tens.Pop(&mem, &changed, 2);
    ::SelectObject(mem.GetSafeHdc(), old);
  }
  EXPECT_EQ(fives.GetItemsCount(), 12);
  EXPECT_EQ(tens.GetItemsCount(), 5);

  const char* strips[] = {"Buy", "CashOut", "Rules", "Exit"};
  CDibBitmapButton buttons[4];
  for (int i = 0; i < 4; ++i) {
    // Created one pixel square at x 250, 340, 430 and 520; SizeToContent can give the real size
    // only after LoadButton has supplied the picture.
    ASSERT_TRUE(buttons[i].Create("", WS_CHILD | WS_VISIBLE, CRect(250 + i * 90, 12, 251 + i * 90, 13), &table, 100 + i));
    ASSERT_TRUE(buttons[i].LoadButton((std::string("Bitmaps\\Shared\\Toolbar\\") + strips[i] + ".bmp").c_str(), 15, 0, 0));
    buttons[i].SizeToContent();
  }
  Drain();
  RECT r;
  buttons[1].GetWindowRect(&r);
  // Injected positions are screen coordinates, so the middle is taken from GetWindowRect.
  platform::ui::InjectMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Drain();
  // Called directly rather than by mouse, so the third button shows pressed while the pointer
  // stays on the second and keeps it in hover. One screenshot then holds all four states.
  buttons[2].OnClick();
  buttons[3].EnableWindow(FALSE);
  Drain();
  EXPECT_EQ(buttons[0].GetButtonState(), CDibBitmapButton::kNormal);
  EXPECT_EQ(buttons[1].GetButtonState(), CDibBitmapButton::kHover);
  EXPECT_EQ(buttons[2].GetButtonState(), CDibBitmapButton::kPressed);
  EXPECT_EQ(buttons[3].GetButtonState(), CDibBitmapButton::kDisabled);

  CClientMoney money;
  ASSERT_TRUE(money.CreateMoneyWindow(&table, CRect(700, 0, 800, 50), &table.picture));
  // The amount must be initialised first: an update before that draws nothing.
  money.InitWindow(123456);
  money.UpdateWindow(1234);

  // Here CRect carries x, y, width and height, unlike the money window's edges above: the line
  // covers rows 530 to 554.
  CRect line(0, 530, 800, 25);
  CClientMessage message(46, &line);
  ASSERT_TRUE(message.CreateMsgWindow(&table, nullptr, nullptr));
  char text[] = "Place your bets, then press Deal";
  // The text has 32 characters, within the 46 the line was made for, so the result is 1.
  EXPECT_EQ(message.DisplayMessage(text, RGB(255, 255, 0)), 1);

  CRect line2(150, 300, 500, 25);
  CClientMessage over(46, &line2);
  // Given the table's picture as backdrop, where the message line above has none and stands on
  // black.
  ASSERT_TRUE(over.CreateMsgWindow(&table, nullptr, &table.picture));
  char win[] = "You win 250!";
  over.DisplayMessage(win, RGB(255, 0, 0));

  Shot("table");
  // The message line is black with the text in its colour.
  bool yellow = false;
  // The text is centred, so the search spans the middle of the line. One pixel of pure yellow is
  // enough; softer glyph edges come out darker and don't match.
  for (int x = 200; x < 600 && !yellow; ++x)
    for (int y = 530; y < 555 && !yellow; ++y) yellow = ScreenPixel(x, y) == RGB(255, 255, 0);
  EXPECT_TRUE(yellow);
  EXPECT_EQ(ScreenPixel(5, 531), RGB(0, 0, 0));
  // Ends the pressed state that OnClick began before the window goes away.
  buttons[2].Deactivate();
  table.DestroyWindow();
}

TEST(Shots, ResourcePicturesThroughTheChain) {
  CInitD bind(1);
  CClientBackground digits(288);
  EXPECT_GT(digits.Width(), 0u);
  EXPECT_GT(digits.Height(), 0u);
  ASSERT_NE(digits.Bitmap(), nullptr);
  EXPECT_EQ(digits.Bitmap()->Width(), digits.Width());
  EXPECT_NE(digits.Bitmap()->Bits(), nullptr);
  // An id that isn't found gives a picture of zero size, which callers can test for.
  CClientBackground none(4321);
  EXPECT_EQ(none.Width(), 0u);
  EXPECT_EQ(none.Height(), 0u);
}

TEST(Shots, ButtonSoundsOnHoverOrOnRelease) {
  const char* dir = std::getenv("CASINO_DIR");
  ASSERT_TRUE(dir);
  ASSERT_EQ(chdir(dir), 0);
  CInitD bind(1);
  CClientMultimedia mm;
  // Buttons reach the sound service through the globals, so it must be registered before the
  // pointer moves over one.
  SetGlobalClasses(nullptr, &mm, nullptr, nullptr, nullptr);
  Host host;
  ASSERT_TRUE(host.Open(0, 0, 300, 100));
  CDibBitmapButton onHover, onClick;
  ASSERT_TRUE(onHover.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 11, 11), &host, 1));
  ASSERT_TRUE(onClick.Create("", WS_CHILD | WS_VISIBLE, CRect(150, 10, 151, 11), &host, 2));
  // Both buttons use sound 166; the last argument picks the moment, 0 for hover and 1 for release.
  ASSERT_TRUE(onHover.LoadButton("Bitmaps\\Shared\\Toolbar\\Buy.bmp", 15, 166, 0));
  ASSERT_TRUE(onClick.LoadButton("Bitmaps\\Shared\\Toolbar\\Exit.bmp", 15, 166, 1));
  onHover.SizeToContent();
  onClick.SizeToContent();
  Drain();
  auto playing = [] { return platform::media::CurrentEffect().playing; };
  platform::ui::InjectMouseMove(15, 15);
  Drain();
  EXPECT_TRUE(playing());
  // Stopped between steps, so a sound still running can't be taken for a new one.
  mm.StopSound();
  platform::ui::InjectMouseMove(155, 15);
  Drain();
  EXPECT_FALSE(playing());  // this one sounds on release only
  platform::ui::InjectMouseButton(155, 15, VK_LBUTTON, true);
  Drain();
  EXPECT_FALSE(playing());
  platform::ui::InjectMouseButton(155, 15, VK_LBUTTON, false);
  Drain();
  EXPECT_TRUE(playing());
  mm.StopSound();
  onClick.EnableWindow(FALSE);
  onClick.EnableWindow(TRUE);  // under the pointer: hover, without the hover sound
  Drain();
  EXPECT_EQ(onClick.GetButtonState(), CDibBitmapButton::kHover);
  EXPECT_FALSE(playing());
  // The service is a local object, so the global pointer is cleared before it goes out of scope.
  SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
  host.DestroyWindow();
}
