// The common pack holds every text, template, cursor, bitmap and sound that the shared
// library and the floor look up, and each format text takes exactly its callers' arguments.
#include <gtest/gtest.h>

#include "outside/packs/tests/GamePack.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/res/DialogTemplate.h"
#include "platform/res/Resources.h"
#include "platform/res/PackBinding.h"

namespace {

using platform::res::ItemKind;
constexpr DWORD kVisible = 0x10000000;  // WS_VISIBLE
constexpr DWORD kPush = 0x0, kDefPush = 0x1, kOwnerDraw = 0xB;  // button types

// One letter for each argument, in order, in the form Conversions gives: "%.2f" counts as "f" and
// "%%" as nothing. A text whose letters differ would make the formatting call read an argument as
// the wrong type.
struct TextCase {
  UINT id;
  const char* conversions;  // what the callers pass
};

// Every text the shared library, the floor and the control framework name.
const TextCase kTexts[] = {
    {200, ""}, {201, ""}, {202, ""}, {203, ""}, {205, ""}, {207, ""}, {208, ""}, {210, "s"},
    {607, ""}, {700, ""}, {701, ""}, {702, "s"}, {703, ""}, {704, ""},
    {10000, ""}, {10007, "f"}, {10008, "f"}, {10011, ""}, {10012, ""}, {10013, ""}, {10014, ""},
    {10016, ""}, {10018, ""}, {10019, ""}, {10020, "s"}, {10021, ""}, {10022, ""}, {10023, ""},
    {10024, ""}, {10025, ""}, {10026, ""}, {10027, ""}, {10031, ""}, {10038, "ssss"}, {10039, ""},
    {10040, ""}, {10041, ""}, {10042, ""}, {10043, ""}, {10044, ""}, {10045, ""}, {10046, ""},
    {10052, ""}, {10053, ""}, {10054, ""}, {10055, ""}, {10056, ""}, {10057, ""}, {10058, ""},
    {10059, ""}, {10060, ""}, {10061, ""}, {10062, ""}, {10063, ""}, {10064, ""}, {10065, ""},
    {10066, ""}, {10067, ""}, {10068, ""}, {10069, ""}, {10070, ""}, {10071, ""}, {10072, ""},
    {10073, "s"}, {10074, "s"}, {10076, "f"}, {10077, ""}, {10079, ""}, {10080, ""}, {10082, "f"},
    {10084, ""}, {10085, "ssss"}, {10086, ""}, {10087, "sss"}, {10088, ""}, {11000, ""}, {11002, ""},
};

// An item id has meaning only inside its dialog: 216 is an Edit in dialog 299 and a Static in
// dialog 244.
struct ItemCase {
  int id;
  ItemKind kind;
};
// The list names items that must be there, in no special order. A template may hold more; those
// are checked only for place and button style.
struct TemplateCase {
  UINT id;
  std::vector<ItemCase> items;
};

// One row for each dialog. An item added here is expected to be visible at the start, so one that
// begins hidden needs an entry in StartsHidden as well.
const TemplateCase kTemplates[] = {
    {316, {{1, ItemKind::Button}, {2, ItemKind::Button}, {203, ItemKind::Button}}},
    {238, {{201, ItemKind::Button}, {203, ItemKind::Button}, {204, ItemKind::Edit}, {205, ItemKind::Edit},
           {3, ItemKind::Button}, {255, ItemKind::Static}}},
    {239, {{201, ItemKind::Button}, {203, ItemKind::Button}, {204, ItemKind::Edit}, {205, ItemKind::Edit},
           {206, ItemKind::Edit}, {208, ItemKind::Edit}}},
    {9006, {{201, ItemKind::Button}, {203, ItemKind::Button}, {204, ItemKind::Edit}, {205, ItemKind::Edit}}},
    {297, {{1, ItemKind::Button}, {2, ItemKind::Button}, {245, ItemKind::ComboBox}, {246, ItemKind::Button},
           {242, ItemKind::Button}}},
    {9003, {{1, ItemKind::Button}, {2, ItemKind::Button}}},
    {299, {{216, ItemKind::Edit}, {248, ItemKind::Static}, {1030, ItemKind::Static}, {1, ItemKind::Button},
           {2, ItemKind::Button}}},
    {223, {{216, ItemKind::Edit}, {1056, ItemKind::Edit}, {1057, ItemKind::Edit}, {1059, ItemKind::Edit},
           {1060, ItemKind::Edit}, {1062, ItemKind::Edit}, {1064, ItemKind::Edit}, {1, ItemKind::Button},
           {2, ItemKind::Button}}},
    {247, {{215, ItemKind::Edit}, {216, ItemKind::Edit}, {217, ItemKind::Edit}, {211, ItemKind::UpDown},
           {212, ItemKind::UpDown}, {213, ItemKind::UpDown}, {224, ItemKind::Edit}, {240, ItemKind::Static},
           {1000, ItemKind::Static}, {1001, ItemKind::Static}, {1002, ItemKind::Static}, {201, ItemKind::Button},
           {203, ItemKind::Button}}},
    {183, {{241, ItemKind::Static}, {224, ItemKind::Edit}, {1006, ItemKind::Button}, {1008, ItemKind::Button},
           {1004, ItemKind::Button}, {1005, ItemKind::Button}, {1013, ItemKind::Button}, {1014, ItemKind::Button},
           {1033, ItemKind::Edit}, {1035, ItemKind::Button}, {1034, ItemKind::Edit}, {1036, ItemKind::Button},
           {1037, ItemKind::Button}}},
    {241, {{217, ItemKind::Edit}, {218, ItemKind::Edit}, {219, ItemKind::Edit}, {230, ItemKind::Edit},
           {220, ItemKind::Edit}, {221, ItemKind::Edit}, {222, ItemKind::Edit}, {223, ItemKind::Edit},
           {224, ItemKind::Edit}, {202, ItemKind::Edit}, {204, ItemKind::Edit}, {208, ItemKind::Edit},
           {209, ItemKind::Edit}, {1012, ItemKind::Edit}, {238, ItemKind::ComboBox}, {1052, ItemKind::ComboBox},
           {229, ItemKind::Static}, {231, ItemKind::Static}, {228, ItemKind::Static}, {232, ItemKind::Static},
           {1053, ItemKind::Static}, {1054, ItemKind::Static}, {1055, ItemKind::Static}, {239, ItemKind::Static},
           {242, ItemKind::Static}, {243, ItemKind::Static}, {244, ItemKind::Static}, {245, ItemKind::Static},
           {227, ItemKind::Static}, {240, ItemKind::Static}, {237, ItemKind::Static}, {1008, ItemKind::Static},
           {1029, ItemKind::Static}, {1028, ItemKind::Static}, {1027, ItemKind::Static}, {210, ItemKind::Static},
           {246, ItemKind::Static}, {211, ItemKind::Static}, {212, ItemKind::Static}, {213, ItemKind::Static},
           {214, ItemKind::Static}, {215, ItemKind::Static}, {216, ItemKind::Static}, {225, ItemKind::Static},
           {226, ItemKind::Static}, {241, ItemKind::Static}, {201, ItemKind::Button}, {203, ItemKind::Button}}},
    {317, {{1022, ItemKind::Static}, {242, ItemKind::Static}, {243, ItemKind::Static}, {244, ItemKind::Static},
           {245, ItemKind::Static}, {237, ItemKind::Static}, {1023, ItemKind::Static}, {1021, ItemKind::Static},
           {1019, ItemKind::Static}, {1024, ItemKind::Static}, {1025, ItemKind::Static}, {1026, ItemKind::Static},
           {220, ItemKind::Edit}, {221, ItemKind::Edit}, {222, ItemKind::Edit}, {238, ItemKind::ComboBox},
           {223, ItemKind::Edit}, {210, ItemKind::Static}, {246, ItemKind::Static}, {211, ItemKind::Static},
           {212, ItemKind::Static}, {213, ItemKind::Static}, {214, ItemKind::Static}, {202, ItemKind::Edit},
           {215, ItemKind::Static}, {204, ItemKind::Edit}, {216, ItemKind::Static}, {208, ItemKind::Edit},
           {225, ItemKind::Static}, {209, ItemKind::Edit}, {226, ItemKind::Static}, {241, ItemKind::Static},
           {201, ItemKind::Button}, {203, ItemKind::Button}}},
    {244, {{216, ItemKind::Static}, {205, ItemKind::Edit}, {204, ItemKind::Edit}, {224, ItemKind::Edit},
           {201, ItemKind::Button}, {203, ItemKind::Button}}},
    {195, {{1040, ItemKind::Edit}, {1044, ItemKind::Static}, {1, ItemKind::Button}, {2, ItemKind::Button}}},
    {318, {{1045, ItemKind::Edit}, {1046, ItemKind::Edit}, {1047, ItemKind::Edit}, {1048, ItemKind::Edit},
           {1049, ItemKind::Edit}, {1040, ItemKind::Edit}, {1023, ItemKind::Button}, {1, ItemKind::Button},
           {2, ItemKind::Button}}},
    {237, {{239, ItemKind::Static}, {241, ItemKind::Static}, {251, ItemKind::Static}, {1003, ItemKind::Animation},
           {201, ItemKind::Button}}},
    {212, {{1018, ItemKind::Static}, {1014, ItemKind::Progress}, {1013, ItemKind::Animation},
           {240, ItemKind::Static}}},
};

// Hidden at the start: the offers of the payment chooser and the second pages.
bool StartsHidden(UINT dialog, int item) {
  // The range covers two edits, 1033 and 1034, and two buttons, 1035 and 1036. Button 1037 lies
  // just outside it and starts visible.
  if (dialog == 183) return item >= 1033 && item <= 1036;
  if (dialog == 241 || dialog == 317) {
    // Both dialogs use the same ids for this page. The list mostly pairs a Static with the field
    // that follows it, such as 210 with 220, but the search ignores the order.
    static const int page2[] = {210, 220, 246, 221, 211, 222, 212, 238, 213, 223, 214, 202,
                                215, 204, 216, 208, 225, 209, 226};
    for (int p : page2)
      if (p == item) return true;
  }
  // Dialog 241 has three more hidden Statics, which dialog 317 does not list. This is reached
  // because the search above falls through when it finds no match.
  if (dialog == 241) return item == 1029 || item == 1028 || item == 1027;
  // An item not named above must be visible, in these dialogs and in the others.
  return false;
}

class Halrix : public ::testing::Test {
 protected:
  // The binding object is gone when SetUp returns, yet the tests look up resources afterwards, so
  // they rely on the pack staying bound beyond the object's life.
  void SetUp() override { CInitD bind(0); (void)bind; }
};

// Walks the whole table, then looks closer at two texts whose exact characters matter to the code
// that takes them apart.
TEST_F(Halrix, EveryTextIsThereWithTheConversionsItsCallersPass) {
  for (const TextCase& c : kTexts) {
    std::string text;
    // A missing text ends the test here, as there would be nothing to compare below.
    ASSERT_TRUE(platform::res::LoadText(c.id, text)) << c.id;
    EXPECT_FALSE(text.empty()) << c.id;
    EXPECT_EQ(Conversions(text), c.conversions) << c.id << ": " << text;
  }
  std::string rate;
  ASSERT_TRUE(platform::res::LoadText(10082, rate));
  // The cash-out dialog drops the first two characters; site 2 rewrites the first '2'.
  EXPECT_EQ(rate.substr(0, 2), "\r\n");
  // The first '2' must be the one inside "%.2f", two characters after the '%'; an earlier one in
  // the wording would be rewritten instead. If "%.2f" were missing, npos + 2 would wrap round to
  // 1, where the check above wants a line feed, so the two checks cannot both pass.
  EXPECT_EQ(rate.find('2'), rate.find("%.2f") + 2);
  std::string lang, layout;
  ASSERT_TRUE(platform::res::LoadText(11000, lang));
  EXPECT_EQ(lang, "ENG");
  ASSERT_TRUE(platform::res::LoadText(11002, layout));
  int commas = 0;
  // Allows digits and commas alone, so a space or a minus sign fails. Eight commas separate nine
  // numbers.
  for (char ch : layout) {
    EXPECT_TRUE(ch == ',' || (ch >= '0' && ch <= '9')) << layout;
    commas += ch == ',';
  }
  EXPECT_EQ(commas, 8);  // top y and the eight buttons' x
}

// Goes over each template twice: first the items the table names, by id, then all items the
// template really holds, including those the table leaves out.
TEST_F(Halrix, EveryTemplateHasItsItemsOfTheirKindsWithSkinnedButtons) {
  for (const TemplateCase& t : kTemplates) {
    auto d = platform::res::LoadDialogTemplate(t.id);
    ASSERT_TRUE(d) << t.id;
    for (const ItemCase& want : t.items) {
      const platform::res::DialogItem* item = d->Item(want.id);
      // Must stop the test when the item is missing, because the lines below read through the
      // pointer.
      ASSERT_NE(item, nullptr) << "dialog " << t.id << " item " << want.id;
      EXPECT_EQ(item->kind, want.kind) << "dialog " << t.id << " item " << want.id;
      // Compares both ways: an item that should be hidden but is visible fails just like the
      // reverse.
      EXPECT_EQ((item->style & kVisible) == 0, StartsHidden(t.id, want.id))
          << "dialog " << t.id << " item " << want.id;
    }
    for (const platform::res::DialogItem& item : d->items) {
      // Items lie inside the dialog, below the skin's top edge.
      EXPECT_GE(item.x, 0) << t.id << "/" << item.id;
      EXPECT_GE(item.y, 16) << t.id << "/" << item.id;
      EXPECT_LE(item.x + item.cx, d->cx) << t.id << "/" << item.id;
      // A combo box is left out because its height in a template includes the list that drops
      // down, which may reach past the dialog's lower edge.
      if (item.kind != ItemKind::ComboBox) EXPECT_LE(item.y + item.cy, d->cy) << t.id << "/" << item.id;
      // The low four bits of a button's style hold its type, so the other style bits are masked
      // off: 0x1000000B gives 0xB.
      const DWORD type = item.style & 0x0F;
      // Looks only at buttons that push. Check boxes, radio buttons and group boxes have other
      // type values and pass by; a type of 0 or 1 gets in here and then fails.
      if (item.kind == ItemKind::Button && (type == kPush || type == kDefPush || type == kOwnerDraw))
        EXPECT_EQ(type, kOwnerDraw) << "the skin draws push buttons: " << t.id << "/" << item.id;
    }
  }
}

// Checks the raw bytes of three resources against the layout their users expect, not just that
// they can be found.
TEST_F(Halrix, HandCursorChipDigitsAndButtonSound) {
  auto cursor = platform::res::LoadCursorImage(267);
  ASSERT_TRUE(cursor);
  // The pixels are stored row by row, so the hot spot's index below is y times the width plus x: x
  // 5, y 2 would be pixel 69. Its top byte is the alpha, and 128 is about half opaque.
  EXPECT_EQ(cursor->width, 32);
  EXPECT_EQ(cursor->height, 32);
  // The hot spot is the finger's tip: an opaque pixel.
  EXPECT_GE(cursor->pixels[std::size_t(cursor->hotY * cursor->width + cursor->hotX)] >> 24, 128u);

  const platform::res::Resource digits = platform::res::FindBitmap(288);
  // 40 bytes is the size of BITMAPINFOHEADER, so the copy below stays inside the data. A bitmap
  // resource starts with this header, without the file header that a .bmp file has in front.
  ASSERT_GE(digits.size, 40u);
  BITMAPINFOHEADER h;
  // Copied out instead of read through a cast pointer, because the resource data need not be
  // aligned for the structure.
  std::memcpy(&h, digits.data, sizeof h);
  // Eight bits for each pixel means the pixels are indexes into a colour table.
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biWidth % 10, 0);  // ten digit cells
  // A positive height means that the rows are stored from the bottom up; a negative one would mean
  // top down.
  EXPECT_GT(h.biHeight, 0);

  const platform::res::Resource wave = platform::res::FindWave(166);
  // 44 bytes is the plain WAV header: RIFF, a 16-byte format chunk and the head of the data chunk.
  // More than that means there is at least some sound after it.
  ASSERT_GT(wave.size, 44u);
  const auto* b = static_cast<const unsigned char*>(wave.data);
  std::uint32_t rate, size;
  // In that header the sample rate stands at byte 24 and the length of the sound data at byte 40.
  // Both are little-endian, so the straight copy assumes a little-endian machine.
  std::memcpy(&rate, b + 24, 4);
  std::memcpy(&size, b + 40, 4);
  EXPECT_EQ(rate, 11025u);
  // The stated length must reach exactly to the end of the resource, so a cut-off sound fails, and
  // so does an extra chunk before or after the data.
  EXPECT_EQ(size, wave.size - 44);
}

}  // namespace
