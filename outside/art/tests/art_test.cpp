// The generated data: every picture at the size its user fixes, in the platform's 8-bit
// layout with the master palette and its colour keys; canonical WAVE headers; music
// trailers and game descriptions that read back; the same bytes on every run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "outside/art/kit/Audio.h"
#include "outside/art/kit/Kit.h"
#include "outside/art/kit/Speech.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector rather than an exception; Load then reports
// it as a short file.
Bytes Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Little-endian, as BMP and WAVE store their numbers: bytes 36 04 00 00 (hex) give 0x436 = 1078.
// The top byte is widened first because shifting an int of 128 or more by 24 would overflow. The
// caller must know that at + 3 is inside the vector.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }

// Root of the installed tree the tests read. With CASINO_DIR unset the path is empty, so the names
// below are looked up from the working directory.
fs::path Install() {
  const char* d = std::getenv("CASINO_DIR");
  return d ? fs::path(d) : fs::path();
}

struct Picture {
  int width = 0, height = 0;
  Bytes table;                       // 1024 bytes
  std::vector<unsigned char> index;  // top-down
  unsigned char At(int x, int y) const { return index[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  // A table entry is four bytes in the order blue, green, red, reserved, so entry 1 has its red at
  // byte 6. The result is 0xRRGGBB, the form the tests compare with.
  std::uint32_t Colour(int i) const { return table[i * 4 + 2] << 16 | table[i * 4 + 1] << 8 | table[i * 4]; }
};

// Reads an 8-bit picture as the system's loader does, checking the platform's layout.
::testing::AssertionResult Load(const Bytes& b, Picture& p) {
  // 1078 = 14 bytes of file header + 40 of info header + 256 * 4 of table. Checking it first keeps
  // the fixed header offsets read below inside the vector.
  if (b.size() < 1078) return ::testing::AssertionFailure() << "short file";
  if (b[0] != 'B' || b[1] != 'M') return ::testing::AssertionFailure() << "no BM";
  if (U32(b, 10) != 1078) return ::testing::AssertionFailure() << "pixel offset " << U32(b, 10);
  if (U32(b, 14) != 40) return ::testing::AssertionFailure() << "header size";
  if (U16(b, 26) != 1 || U16(b, 28) != 8 || U32(b, 30) != 0) return ::testing::AssertionFailure() << "not 8-bit BI_RGB";
  // The fields are read as signed, so a top-down bitmap, which has a negative height, is refused
  // by the next check.
  p.width = int(U32(b, 18));
  p.height = int(U32(b, 22));
  if (p.width <= 0 || p.height <= 0) return ::testing::AssertionFailure() << "size";
  // In an 8-bit bitmap a colour count of 0 means the full 256, so both spellings are accepted.
  if (U32(b, 46) != 0 && U32(b, 46) != 256) return ::testing::AssertionFailure() << "colour count";
  // Rows in the file are padded to a multiple of four bytes: a width of 55 takes 56, while 400
  // stays 400.
  const std::size_t stride = std::size_t((p.width + 3) & ~3);
  // The size in the header must match the picture exactly, but the vector may be longer. The game
  // descriptions rely on this, since they carry a record behind their picture.
  if (U32(b, 2) != 1078 + stride * std::size_t(p.height) || b.size() < U32(b, 2))
    return ::testing::AssertionFailure() << "file size";
  p.table.assign(b.begin() + 54, b.begin() + 1078);
  p.index.resize(std::size_t(p.width) * std::size_t(p.height));
  // The file holds the bottom row first, so row y comes from file row height - 1 - y. Only width
  // bytes are copied, which drops the padding and leaves index tightly packed.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.index[std::size_t(y) * std::size_t(p.width)], &b[1078 + std::size_t(p.height - 1 - y) * stride],
                std::size_t(p.width));
  return ::testing::AssertionSuccess();
}

// Bit flags, tested one by one. A missing kMagenta or kGreen means that key must not occur at all,
// whereas a missing kBlack demands nothing, as black is also an ordinary colour.
enum Keys : unsigned { kNone = 0, kMagenta = 1, kGreen = 2, kBlack = 4 };

struct PictureCase {
  const char* path;
  int width, height;
  unsigned keys;  // colours that must appear (transparent parts)
};

// Expected size and keys of the fixed-size pictures. Products show the layout of a strip: 74 * 53
// is one mask row and 52 faces of 74 lines, and 3 * 72 is three frames of 72 pixels side by side.
const PictureCase kPictures[] = {
    {"Bitmaps/Shared/Cards.bmp", 55, 74 * 53, kBlack},
    {"Bitmaps/Shared/CardBack.bmp", 55, 74, kBlack},
    {"Bitmaps/Shared/CardBack16.bmp", 55, 74, kGreen},
    {"Bitmaps/Shared/ShuffleAnim.bmp", 400, 130, kNone},
    {"Bitmaps/Shared/ShoeAnim.bmp", 515, 70, kNone},
    {"Bitmaps/Shared/FreeGame.bmp", 150, 22, kBlack},
    {"Bitmaps/Shared/Chips/Chip1.bmp", 40, 26, kMagenta},
    {"Bitmaps/Shared/Chips/Chip5.bmp", 40, 26, kMagenta},
    {"Bitmaps/Shared/Chips/Chip10.bmp", 40, 26, kMagenta},
    {"Bitmaps/Shared/Chips/ChipFree.bmp", 40, 26, kMagenta},
    {"Bitmaps/Shared/Chips/ChipGeneric.bmp", 30, 32, kBlack},
    {"Bitmaps/Shared/Fonts/RedMoney.bmp", 98, 39, kBlack},
    {"Bitmaps/Shared/Fonts/MaskMoney.bmp", 98, 39, kBlack},
    {"Bitmaps/Shared/Fonts/symb2_ws.bmp", 70, 11, kBlack},
    {"Bitmaps/Shared/Fonts/symb6_yi.bmp", 60, 9, kNone},
    {"Bitmaps/Shared/Fonts/Symb3_wi.bmp", 70, 10, kBlack},
    {"Bitmaps/Halvane/Back.bmp", 800, 600, kNone},
    {"Bitmaps/Halvane/3DAnim.bmp", 672, 125, kNone},
    {"Bitmaps/Halvane/Clock.bmp", 80, 120, kNone},
    {"Bitmaps/Halvane/Splash.bmp", 712, 296, kNone},
    {"Bitmaps/Halvane/Buttons/Statement_Btn.bmp", 3 * 72, 64, kNone},
    {"Bitmaps/Halvane/Buttons/Settings_Btn.bmp", 2 * 72, 64, kNone},
    {"Bitmaps/Halvane/Buttons/Help_Btn.bmp", 2 * 72, 64, kNone},
    {"Bitmaps/Halvane/Buttons/Exit_Btn.bmp", 2 * 72, 64, kNone},
    {"Bitmaps/Halvane/3D/FrmLeft.bmp", 3, 406, kNone},
    {"Bitmaps/Halvane/3D/FrmRight.bmp", 3, 406, kNone},
    {"Bitmaps/Halvane/3D/FrmTop.bmp", 640, 3, kNone},
    {"Bitmaps/Halvane/3D/FrmBtm.bmp", 640, 3, kNone},
    {"Bitmaps/Halvane/3D/Prompt.bmp", 796, 76, kNone},
    {"Bitmaps/Halvane/3D/Buttons/BtnHelp.bmp", 2 * 62, 80, kNone},
    {"Bitmaps/Halvane/3D/Buttons/BtnExit.bmp", 2 * 62, 80, kNone},
    {"Bitmaps/Games/Ombrel/Ombrel.bmp", 800, 600, kBlack},
    {"Bitmaps/Games/Roul/Roulette.bmp", 800, 600, kBlack},
    {"Bitmaps/Games/Roul/Cone.bmp", 26, 33, kBlack},
    {"Bitmaps/Games/Ride/LetItRide.bmp", 800, 600, kBlack},
    {"Bitmaps/Games/Ride/Deal.bmp", 400, 40, kNone},
    {"Bitmaps/Games/Ride/Play.bmp", 400, 40, kNone},
    {"Bitmaps/Games/Ride/BetBack.bmp", 400, 40, kNone},
    {"Bitmaps/Games/Ride/JPOff.bmp", 60, 33, kNone},
    {"Bitmaps/Games/Ride/JPOn.bmp", 60, 33, kNone},
    {"Bitmaps/Games/Ride/JPFull.bmp", 60, 33, kNone},
    {"Bitmaps/Games/Ride/CardRot.bmp", 440, 74, kNone},
    {"Bitmaps/Games/Slots/Slots.bmp", 800, 600, kBlack},
    {"Bitmaps/Games/Slots/SMachine.bmp", 476, 554, kNone},
    {"Bitmaps/Games/Slots/SMachine1.bmp", 476, 554, kNone},
    {"Bitmaps/Games/Slots/SMachine2.bmp", 476, 554, kNone},
    {"Bitmaps/Games/Slots/Reel0.bmp", 70, 1232, kBlack},  // 22 stops of 56 rows
    {"Bitmaps/Games/Slots/Reel1.bmp", 70, 1232, kBlack},
    {"Bitmaps/Games/Slots/Reel2.bmp", 70, 1232, kBlack},
    {"Bitmaps/Games/Slots/Reel3D1.bmp", 70, 47, kNone},   // the 47 edge rows a reel shades
    {"Bitmaps/Games/Slots/Reel3D2.bmp", 70, 47, kNone},
    {"Bitmaps/Games/Slots/Handle.bmp", 660, 192, kNone},  // 12 frames of 55
    {"Bitmaps/Games/Slots/Spin.bmp", 256, 40, kNone},
    {"Bitmaps/Games/Slots/WinAnim.bmp", 3 * 373, 60, kNone},
    {"Bitmaps/Games/Slots/WinAnim1.bmp", 6 * 94, 60, kNone},
    {"Bitmaps/Games/Slots/WinAnim2.bmp", 5 * 103, 60, kNone},
    {"Bitmaps/Shared/JpDigits.bmp", 132, 18, kNone},
    {"Bitmaps/Games/Kastrel/Kastrel.bmp", 800, 600, kBlack},
    {"Bitmaps/Games/Kastrel/Deal.bmp", 256, 40, kNone},
    {"Bitmaps/Games/Kastrel/Play.bmp", 256, 40, kNone},
    {"Bitmaps/Games/Kastrel/Fold.bmp", 256, 40, kNone},
    {"Bitmaps/Games/Kastrel/JPFull.bmp", 53, 49, kNone},
    {"Bitmaps/Games/Kastrel/JPEmpty.bmp", 53, 49, kNone},
};

TEST(Palette, BlackWhiteInversesAndUniqueKeys) {
  const art::Palette& p = art::Palette::Master();
  // Packs a colour into 0xRRGGBB so it can be compared and used as a map key; fractions are cut
  // off.
  auto key = [](const art::Rgb& c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b); };
  EXPECT_EQ(key(p.entries[0]), 0u);
  EXPECT_EQ(key(p.entries[255]), 0xFFFFFFu);
  std::map<std::uint32_t, int> count;
  for (int i = 0; i < 256; ++i) {
    ++count[key(p.entries[i])];
    // Subtracting from 0xFFFFFF inverts the channels separately, because no byte can borrow from
    // its neighbour: 0xFF00FF at index 1 gives 0x00FF00 at index 254.
    EXPECT_EQ(key(p.entries[255 - i]), 0xFFFFFFu - key(p.entries[i])) << i;  // index inversion inverts the colour
  }
  // Both keys must be unique, or a pixel could show the key colour under an index that is not
  // treated as the key.
  EXPECT_EQ(count[0xFF00FF], 1);
  EXPECT_EQ(count[0x00FF00], 1);
  EXPECT_EQ(key(p.entries[art::kMagentaIndex]), 0xFF00FFu);
  EXPECT_EQ(key(p.entries[art::kGreenIndex]), 0x00FF00u);
  // A drawn colour never becomes a key by accident.
  EXPECT_NE(p.Nearest(art::rgb(250, 10, 250)), art::kMagentaIndex);
  // The probe is only 5 away from pure green in each channel, so a search that did not leave out
  // the keys would be drawn to index 254.
  EXPECT_NE(p.Nearest(art::rgb(5, 250, 5)), art::kGreenIndex);
}

TEST(Pictures, SizesLayoutPaletteAndKeys) {
  for (const PictureCase& c : kPictures) {
    Picture p;
    // A picture that cannot be loaded ends the whole test here, since nothing after it would have
    // meaning; wrong sizes or colours are reported and the loop goes on.
    ASSERT_TRUE(Load(Read(Install() / c.path), p)) << c.path;
    EXPECT_EQ(p.width, c.width) << c.path;
    EXPECT_EQ(p.height, c.height) << c.path;
    EXPECT_EQ(p.Colour(0), 0u) << c.path;
    EXPECT_EQ(p.Colour(255), 0xFFFFFFu) << c.path;
    // The set of indices that occur in the pixels. The checks use indices and not colours because
    // the table holds the key colours in any case.
    std::set<unsigned char> used(p.index.begin(), p.index.end());
    if (c.keys & kMagenta) EXPECT_TRUE(used.count(art::kMagentaIndex)) << c.path;
    if (c.keys & kGreen) EXPECT_TRUE(used.count(art::kGreenIndex)) << c.path;
    if (c.keys & kBlack) EXPECT_TRUE(used.count(0)) << c.path;
    // A key colour appears only where it is meant to be transparent.
    if (!(c.keys & kMagenta)) EXPECT_FALSE(used.count(art::kMagentaIndex)) << c.path;
    if (!(c.keys & kGreen)) EXPECT_FALSE(used.count(art::kGreenIndex)) << c.path;
  }
}

// Row 0 of the strip is the mask and rows 1 to 52 are the faces. ANDing the mask keeps the table
// where it is 255 and clears it where it is 0; ORing a face then fills the cleared hole. This
// works only if the mask holds nothing but those two values and the faces are 0 wherever it is
// 255.
TEST(Pictures, CardsMaskAndFacesCombineByAndThenOr) {
  Picture p;
  ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Shared/Cards.bmp"), p));
  Picture back;
  ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Shared/CardBack.bmp"), back));
  int inside = 0;
  for (int y = 0; y < 74; ++y)
    for (int x = 0; x < 55; ++x) {
      const unsigned char m = p.At(x, y);
      ASSERT_TRUE(m == 0 || m == 255) << x << "," << y;
      inside += m == 0;
      // Outside the card every face and the back are black, so OR keeps the table.
      for (int row = 1; row <= 52; ++row)
        if (m == 255) ASSERT_EQ(p.At(x, row * 74 + y), 0) << "row " << row << " at " << x << "," << y;
      if (m == 255) ASSERT_EQ(back.At(x, y), 0);
    }
  // The card must cover more than 3663 of the 4070 pixels in its cell, so a mask that is mostly
  // table colour fails.
  EXPECT_GT(inside, 55 * 74 * 9 / 10);  // rounded corners only
  EXPECT_EQ(p.At(0, 0), 255);
  EXPECT_EQ(p.At(27, 37), 0);
  // Every face differs from every other.
  std::set<std::vector<unsigned char>> faces;
  // The index array is packed and top-down, so a face is one unbroken run of 74 * 55 = 4070
  // entries, and whole faces can be compared through a set. A repeated face would leave fewer than
  // 52.
  for (int row = 1; row <= 52; ++row)
    faces.insert(std::vector<unsigned char>(p.index.begin() + row * 74 * 55, p.index.begin() + (row + 1) * 74 * 55));
  EXPECT_EQ(faces.size(), 52u);
}

TEST(Pictures, FontStripsSkinsAndStrips) {
  {  // The message line's strip: markers for codes 32..126 and one after the last glyph.
    Picture f;
    ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Shared/Fonts/MsgFont.bmp"), f));
    // The bottom line of the strip holds the markers as non-zero pixels, and the line above it
    // must stay empty. The glyphs have the remaining height - 2 lines.
    int markers = 0;
    for (int x = 0; x < f.width; ++x) {
      markers += f.At(x, f.height - 1) != 0;
      EXPECT_EQ(f.At(x, f.height - 2), 0);
    }
    // 95 codes from 32 to 126 plus the closing marker make 96; the last one gives the final glyph
    // its right edge.
    EXPECT_EQ(markers, 126 - 32 + 2);
    EXPECT_LE(f.height - 2, 25);  // fits the 25-pixel message line
  }
  {  // Money glyphs and mask: glyph pixels exactly where the mask is black.
    Picture g, m;
    ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Shared/Fonts/RedMoney.bmp"), g));
    ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Shared/Fonts/MaskMoney.bmp"), m));
    // The two strips are compared by flat position, which needs equal sizes; kPictures asks for 98
    // x 39 of both.
    for (std::size_t i = 0; i < g.index.size(); ++i) {
      ASSERT_TRUE(m.index[i] == 0 || m.index[i] == 255);
      ASSERT_EQ(g.index[i] != 0, m.index[i] == 0) << i;
    }
  }
  for (const char* skin : {"GameSet1", "GameSet2", "Halvane"}) {
    const fs::path dir = Install() / "Bitmaps/Dialog" / skin;
    for (const char* piece : {"DlgBack.bmp", "DlgLeftTop.bmp", "DlgRightTopX.bmp", "DlgLeftBtm.bmp", "DlgRightBtm.bmp",
                              "DlgCenterTop.bmp", "DlgCenterBtm.bmp", "DlgLeftCenter.bmp", "DlgRightCenter.bmp"}) {
      Picture p;
      EXPECT_TRUE(Load(Read(dir / piece), p)) << skin << "/" << piece;
    }
    Picture top, left, corner;
    ASSERT_TRUE(Load(Read(dir / "DlgCenterTop.bmp"), top));
    ASSERT_TRUE(Load(Read(dir / "DlgLeftTop.bmp"), corner));
    // The top edge joins the corner piece, so a different height would leave a step in the frame.
    EXPECT_EQ(top.height, corner.height) << skin;
    Picture b;
    ASSERT_TRUE(Load(Read(dir / "Button.bmp"), b)) << skin;
    EXPECT_GE(b.width, 25);
    EXPECT_GE(b.height, 70);
  }
  for (const char* folder : {"Bitmaps/Shared/Toolbar", "Bitmaps/Shared/Toolbar/GameSet2"})
    for (const char* t : {"Settings", "Contact", "Buy", "CashOut", "Rules", "Login", "Exit", "Friend"}) {
      Picture p;  // four frames that fit the 74-pixel toolbar pitch above the 600 bottom
      ASSERT_TRUE(Load(Read(Install() / folder / (std::string(t) + ".bmp")), p)) << folder << "/" << t;
      // Four equal frames lie side by side, so a remainder would mean that the cuts between them
      // fall inside a picture.
      EXPECT_EQ(p.width % 4, 0) << t;
      EXPECT_LE(p.width / 4, 64) << t;
      EXPECT_LE(p.height, 30) << t;
    }
  for (const char* t : {"Deal", "Split", "Hit", "Stay", "Double", "Insurance"}) {
    Picture p;  // 68 pixels apart, from y 482 above the message line at 530
    ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Games/Ombrel" / (std::string(t) + ".bmp")), p)) << t;
    EXPECT_EQ(p.width % 4, 0) << t;
    EXPECT_LE(p.width / 4, 68) << t;
    // 482 + 48 = 530, so a taller button would run into the message line.
    EXPECT_LE(p.height, 48) << t;
  }
  for (const char* t : {"Ombrel", "SlStraw", "Stud", "SlGal", "Roul", "SlTrsre", "Ride", "Keno", "Sarvelc", "Chuck",
                        "Quarnel", "Scratch"}) {
    Picture p;  // two frames within the 129-pixel column pitch
    ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Halvane/3D/Buttons" / (std::string(t) + ".bmp")), p)) << t;
    EXPECT_EQ(p.width % 2, 0);
    EXPECT_LE(p.width / 2, 129) << t;
  }
}

// A description file is a button picture with a record behind it: three 4-byte numbers, then a
// 1,024-byte area with two null-terminated texts, the game file and the title.
TEST(GameDescriptions, ReadBackWithIdVersionVariantFileAndTitle) {
  struct Want {
    const char* file;
    int id, version, variant;
    const char* game;
    const char* title;
  };
  // An id alone does not name a game: the last three files share id 8 and Slots.ocx and differ
  // only in their variant and title.
  const Want want[] = {
      {"000.idx", 1, 1, 0, "Ombrel.ocx", "Blackjack"},         {"001.idx", 6, 1, 0, "Roulette.ocx", "Roulette"},
      {"002.idx", 3, 1, 0, "Kastrel.ocx", "Caribbean Stud"},   {"003.idx", 5, 1, 0, "Ride.ocx", "Let It Ride"},
      {"004.idx", 0, 1, 0, "Sarvel.ocx", "Baccarat"},          {"005.idx", 4, 1, 0, "Keno.ocx", "Keno"},
      {"006.idx", 9, 1, 0, "Quarnel.ocx", "Video Poker"},      {"007.idx", 8, 1, 0, "Slots.ocx", "Strawberry Slots"},
      {"008.idx", 8, 1, 1, "Slots.ocx", "Galaxy Slots"},       {"009.idx", 8, 1, 2, "Slots.ocx", "Treasure Slots"},
  };
  std::set<std::string> onDisk;
  for (const auto& e : fs::directory_iterator(Install() / "Bitmaps/Halvane/Games"))
    if (e.path().extension() == ".idx") onDisk.insert(e.path().filename().string());
  // The equal count, together with reading each expected name below, means that the folder holds
  // these files and no others.
  EXPECT_EQ(onDisk.size(), std::size(want));
  for (const Want& w : want) {
    const Bytes b = Read(Install() / "Bitmaps/Halvane/Games" / w.file);
    // The picture is 399 x 33 with rows padded to 400, so it ends at 1078 + 33 * 400 = 14278. The
    // 12 bytes are the three numbers and the 1024 the text area. The exact size also keeps the
    // reads below in range.
    ASSERT_EQ(b.size(), 14278u + 12 + 1024) << w.file;
    // Read as the floor does: from offset 14,278, texts from a cleared 1,024-byte area.
    EXPECT_EQ(int(U32(b, 14278)), w.id) << w.file;
    EXPECT_EQ(int(U32(b, 14282)), w.version) << w.file;
    EXPECT_EQ(int(U32(b, 14286)), w.variant) << w.file;
    const char* area = reinterpret_cast<const char*>(&b[14290]);
    const std::string file(area, strnlen(area, 1024));
    // The title starts just past the null that ends the file name: "Keno.ocx" has 8 characters, so
    // its title begins at area + 9. The length is limited to what is left of the area.
    const std::string title(area + file.size() + 1, strnlen(area + file.size() + 1, 1024 - file.size() - 1));
    EXPECT_EQ(file, w.game);
    EXPECT_EQ(title, w.title);
    // The button picture: three 133 x 33 frames that end exactly at the record.
    Picture p;
    ASSERT_TRUE(Load(b, p)) << w.file;
    EXPECT_EQ(p.width, 399);
    EXPECT_EQ(p.height, 33);
    // The size field covers the picture alone, so a bitmap reader stops where the record begins.
    EXPECT_EQ(U32(b, 2), 14278u);
  }
}

TEST(Sounds, EveryWaveHasTheCanonicalHeader) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(fs::path(ART_PACK_ASSETS) / "wave")) {
    const Bytes b = Read(e.path());
    const std::string name = e.path().filename().string();
    // The header takes 44 bytes, so this makes the fixed offsets readable and also demands some
    // sample data.
    ASSERT_GT(b.size(), 44u) << name;
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << name;
    // The RIFF size leaves out its own 8-byte chunk header, and the data size further down leaves
    // out the whole 44 bytes.
    EXPECT_EQ(U32(b, 4), b.size() - 8) << name;
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << name;
    EXPECT_EQ(U32(b, 16), 16u) << name;
    EXPECT_EQ(U16(b, 20), 1) << name;  // PCM
    EXPECT_EQ(U16(b, 22), 1) << name;  // mono
    EXPECT_EQ(U32(b, 24), 11025u) << name;
    // Bytes a second are the rate times the bytes in a sample frame; a 16-bit mono file has frames
    // of 2 bytes and so 22050.
    EXPECT_EQ(U32(b, 28), 11025u * U16(b, 32)) << name;
    EXPECT_EQ(U16(b, 32), U16(b, 34) / 8) << name;
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0) << name;
    EXPECT_EQ(U32(b, 40), b.size() - 44) << name;
    // Not silent, and short enough for a sound effect.
    bool loud = false;
    // Takes the data two bytes at a time as signed samples and wants at least one beyond 8000 of
    // the possible 32767. The i + 1 guards the last read if the byte count is odd.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) loud |= std::abs(std::int16_t(U16(b, i))) > 8000;
    EXPECT_TRUE(loud) << name;
    // Half the data bytes is the number of 16-bit samples, which must stay below 33075, or three
    // seconds.
    EXPECT_LT(U32(b, 40) / 2, 11025u * 3) << name;
    ++n;
  }
  // An empty folder would pass the loop without a single check, so a minimum count is needed.
  EXPECT_GE(n, 5);
}

TEST(Music, EveryTrailerReadsBackAndTheMidiIsWhole) {
  const std::map<std::string, std::pair<int, std::string>> want = {
      {"Lobby.mus", {9999, "Lantern Lounge"}},     {"Ombrel.mus", {1, "Blackjack Swing"}},
      {"Sarvel.mus", {0, "Baccarat Nocturne"}},    {"Kastrel.mus", {3, "Caribbean Breeze"}},
      {"Keno.mus", {4, "Keno Boogie"}},            {"Ride.mus", {5, "Riverboat Ride"}},
      {"Roulette.mus", {6, "Roulette Tango"}},     {"Slots.mus", {8, "Jackpot Jive"}},
      {"Quarnel.mus", {9, "Royal Flush Blues"}},
  };
  std::set<std::string> seen;
  for (const auto& e : fs::directory_iterator(Install() / "Sounds/Music")) {
    const std::string name = e.path().filename().string();
    const Bytes b = Read(e.path());
    ASSERT_GE(b.size(), 10u) << name;
    // As the music list reads it: L last, then the category and the texts 4 + L from the end.
    const std::uint32_t L = U32(b, b.size() - 4);
    // Six bytes are the least a trailer can hold: four for the category and one null for each of
    // two empty texts.
    ASSERT_GE(L, 6u) << name;
    // Without this limit the subtraction below would wrap around to a huge offset. A file of 1000
    // bytes with L = 30 puts the category at 966.
    ASSERT_LE(L + 4, b.size()) << name;
    const std::size_t cat = b.size() - 4 - L;
    std::vector<char> area(1025, 0);
    // The copy runs to the end of the file, so it takes in the length field as well; the texts are
    // cut at their own nulls. The area is zeroed and one byte longer than the largest copy, so
    // even a full 1,024 bytes are followed by a null.
    std::memcpy(area.data(), &b[cat + 4], std::min<std::size_t>(1024, b.size() - cat - 4));
    const std::string first(area.data());
    const std::string title(area.data() + first.size() + 1);
    // Checked before want.at, which would throw on an unknown name instead of reporting the file.
    ASSERT_TRUE(want.count(name)) << name;
    EXPECT_EQ(int(U32(b, cat)), want.at(name).first) << name;
    EXPECT_EQ(title, want.at(name).second) << name;
    EXPECT_LE(first.size() + title.size() + 2, 1024u);
    // A standard MIDI file of one track ending with end-of-track just before the trailer.
    ASSERT_EQ(std::memcmp(b.data(), "MThd", 4), 0) << name;
    // MIDI lengths are big-endian, unlike the trailer's. The header chunk fills bytes 0 to 13, so
    // the track's tag is at 14, its length at 18 and its events from 22.
    const std::uint32_t trackLen = std::uint32_t(b[18] << 24 | b[19] << 16 | b[20] << 8 | b[21]);
    EXPECT_EQ(std::memcmp(b.data() + 14, "MTrk", 4), 0) << name;
    // The track must end exactly where the trailer starts, with no gap or overlap.
    EXPECT_EQ(22 + trackLen, cat) << name;
    // FF 2F 00 is the end-of-track event and fills the last three bytes before the trailer; the
    // first two are compared here.
    EXPECT_EQ(b[cat - 3], 0xFF);
    EXPECT_EQ(b[cat - 2], 0x2F);
    seen.insert(name);
  }
  // Names that are not in want have already ended the test, so equal counts mean that no expected
  // file is absent.
  EXPECT_EQ(seen.size(), want.size());
}

// Needs espeak-ng and sox on PATH. It calls Speak and not Call, because the tone that Call falls
// back on would also be the same twice and would hide a missing program.
TEST(Sounds, SpeechIsTheSameOnEveryRunAt11025Hz) {
  art::Samples a, b;
  std::string error;
  ASSERT_TRUE(art::Speak("Place your bets", "en-us", 150, a, error)) << error;
  ASSERT_TRUE(art::Speak("Place your bets", "en-us", 150, b, error)) << error;
  EXPECT_EQ(a, b);
  EXPECT_GT(a.size(), std::size_t(art::kSampleRate / 2));  // at least half a second of voice
  const std::vector<std::uint8_t> w = art::EncodeWave16(a);
  const Bytes wave(w.begin(), w.end());
  EXPECT_EQ(U32(wave, 24), 11025u);
  EXPECT_EQ(U32(wave, 40), wave.size() - 44);
}

// Runs the generator into a fresh folder; its exit status.
int Generate(const fs::path& dir) {
  const std::string install = (dir / "casino").string(), packs = (dir / "packs").string();
  // The generator runs in a child process, so the environment change below does not reach the test
  // itself.
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LSAN_OPTIONS", "suppressions=" ART_LSAN_SUPP, 1);
    execl(ART_GEN, ART_GEN, "--install", install.c_str(), "--packs", packs.c_str(), "--identity", ART_IDENTITY,
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
    // the buffers copied from the test process, and 127 makes the caller's comparison with 0 fail.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Maps a file's path below root to its contents. The paths are relative, so trees under different
// roots can be compared directly; folders themselves are left out.
std::map<std::string, Bytes> Tree(const fs::path& root) {
  std::map<std::string, Bytes> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = Read(e.path());
  return out;
}

TEST(Generator, TwoRunsGiveTheSameBytesAsTheBuild) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/art-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path a = fs::path(tmpl) / "a", b = fs::path(tmpl) / "b";
  ASSERT_EQ(Generate(a), 0);
  ASSERT_EQ(Generate(b), 0);
  const auto ta = Tree(a), tb = Tree(b);
  // Two empty trees would be equal as well, so the comparison below says something only if enough
  // files were written.
  EXPECT_GT(ta.size(), 80u);
  EXPECT_TRUE(ta == tb);
  // The build's installation holds the same files.
  for (const auto& [path, bytes] : ta)
    if (path.rfind("casino/", 0) == 0) EXPECT_TRUE(Read(Install() / path.substr(7)) == bytes) << path;
  fs::remove_all(tmpl);
}

}  // namespace

// The card strip has eight frames of 55 pixels, 440 in all. In each frame the top-left pixel must
// be cyan and the centre, 27 across and 37 down, must not be.
TEST(Pictures, CardTurnFramesStandOnCyanAndJackpotGlyphsDiffer) {
  Picture rot;
  ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Games/Ride/CardRot.bmp"), rot));
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(rot.Colour(rot.At(f * 55, 0)), 0x00FFFFu) << f;  // the corner is transparent
    EXPECT_NE(rot.Colour(rot.At(f * 55 + 27, 37)), 0x00FFFFu) << f;  // the card's middle is not
  }
  Picture jp;
  ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Shared/JpDigits.bmp"), jp));
  // Eleven cells share the strip evenly: 132 / 11 = 12 pixels each.
  const int w = jp.width / 11;
  std::set<std::vector<unsigned char>> glyphs;
  for (int g = 0; g < 11; ++g) {
    std::vector<unsigned char> cell;
    for (int y = 0; y < jp.height; ++y)
      for (int x = 0; x < w; ++x) cell.push_back(jp.At(g * w + x, y));
    // Cells with the same pixels collapse into one entry, so a set of eleven shows that no two
    // glyphs look alike.
    glyphs.insert(cell);
  }
  EXPECT_EQ(glyphs.size(), 11u);
}

// The roulette field fills a black cone and disc, then ORs the marker over it: any colour
// outside that shape would show as a smear on the layout.
TEST(Pictures, TheConeIsBlackOutsideTheShapeFilledUnderIt) {
  Picture p;
  ASSERT_TRUE(Load(Read(Install() / "Bitmaps/Games/Roul/Cone.bmp"), p));
  // Tells whether a point lies in the filled shape: a disc of radius 5.5 around (11, 4), or the
  // cone below it between its two slanted edges.
  auto inside = [](float x, float y) {
    const float disc = (x - 11.f) * (x - 11.f) + (y - 4.f) * (y - 4.f);
    if (disc <= 5.5f * 5.5f) return true;
    if (y < 8.f || y > 33.f) return false;
    // The cone's edges from (10, 9) down to (0, 32) and from (12, 9) down to (25, 32), a pixel wide.
    const float leftX = 10.f - (y - 9.f) * 10.f / 23.f, rightX = 12.f + (y - 9.f) * 13.f / 23.f;
    // The slack of 1.5 allows for the width of the outline, so at y = 20.5 an x from 3.5 to 20 is
    // accepted.
    return x >= leftX - 1.5f && x <= rightX + 1.5f;
  };
  int lit = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y) != 0) {
        ++lit;
        // The half added to both coordinates tests the centre of the pixel and not its corner.
        EXPECT_TRUE(inside(float(x) + 0.5f, float(y) + 0.5f)) << x << "," << y;
      }
  // An entirely black picture would pass the loop, so more than 200 of its 858 pixels must be lit.
  EXPECT_GT(lit, 200);
}
