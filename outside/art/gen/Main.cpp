// art-gen: writes the installation's pictures, game descriptions and music, and the files
// the language packs compile in. Run by the build; the same sources give the same bytes.
//
//   art-gen --install DIR --packs DIR --identity FILE --manifest FILE [--sheets DIR]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "outside/art/gen/Gen.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Png.h"

namespace art {

namespace {
// The default stays in force when --identity is absent or its file gives no name. The name is
// settled in main before the first Make call, so whatever asks CasinoName() during a run gets one
// and the same answer.
std::string g_casinoName = "Silver Lantern Casino";

// Returns the value of the first full_name line, or an empty string when there is none or the file
// cannot be opened, as getline then fails at once. A line is split at its first '=', so the value
// may hold further ones: "full_name = A=B" gives "A=B".
std::string ReadFullName(const std::string& path) {
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    const auto eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    auto trim = [](std::string s) {
      // On an all-blank string find_first_not_of gives npos, so everything is erased; below, npos
      // + 1 wraps to 0, which is a valid position even in an empty string.
      s.erase(0, s.find_first_not_of(" \t\r"));
      s.erase(s.find_last_not_of(" \t\r") + 1);
      return s;
    };
    if (trim(line.substr(0, eq)) == "full_name") return trim(line.substr(eq + 1));
  }
  return {};
}

// An 8-bit picture file back into a canvas (for the contact sheets).
bool Decode(const std::vector<std::uint8_t>& b, Canvas& out) {
  // 54 bytes of headers and a palette of 256 four-byte entries come before the pixels. Both size
  // checks come before out is assigned, so a false return leaves the caller's canvas as it was.
  if (b.size() < 54 + 1024) return false;
  auto u32 = [&](std::size_t at) { return std::uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)); };
  const int w = int(u32(18)), h = int(u32(22));
  // Rows are padded to a multiple of four bytes: a picture 55 wide takes 56 per row.
  const std::size_t stride = std::size_t((w + 3) & ~3), pix = 54 + 1024;
  if (b.size() < pix + stride * std::size_t(h)) return false;
  out = Canvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The file stores its rows bottom up, so y = 0 reads the last one. A palette entry is blue,
      // green, red and a spare byte, hence the offsets 2, 1, 0 for rgb.
      const std::uint8_t i = b[pix + std::size_t(h - 1 - y) * stride + std::size_t(x)];
      out.At(x, y) = rgb(b[54 + i * 4 + 2], b[54 + i * 4 + 1], b[54 + i * 4]);
    }
  return true;
}

bool SavePng(const Canvas& c, const std::string& path) {
  auto bmp = platform::gfx::Bitmap::Create(c.Width(), c.Height(), 24);
  for (int y = 0; y < c.Height(); ++y) {
    BYTE* row = bmp->Row(y);
    for (int x = 0; x < c.Width(); ++x) {
      const Rgb p = c.At(x, y);
      // Canvas channels are floats and may lie outside 0 to 255; they are clamped before the cast,
      // since converting an out-of-range float to a byte is undefined. The 24-bit row is in blue,
      // green, red order.
      row[x * 3] = BYTE(std::clamp(p.b, 0.f, 255.f));
      row[x * 3 + 1] = BYTE(std::clamp(p.g, 0.f, 255.f));
      row[x * 3 + 2] = BYTE(std::clamp(p.r, 0.f, 255.f));
    }
  }
  return platform::gfx::WritePng(*bmp, path);
}

// A skinned dialog put together from a skin's pieces the way the dialog frame does it:
// the tiled back, the edges, the corners, a button face from the three button pieces.
Canvas DialogPreview(const Output& out, const std::string& skin, const std::string& title) {
  auto load = [&](const char* name) {
    // The 1 x 1 start keeps width and height above zero if the piece does not decode, so the
    // tiling loops below still advance. A piece missing from the map makes at() throw, which ends
    // the run through main's handler.
    Canvas c(1, 1);
    Decode(out.files.at("Bitmaps/Dialog/" + skin + "/" + name), c);
    return c;
  };
  const int W = 330, H = 200;
  Canvas d(W, H);
  const Canvas back = load("DlgBack.bmp"), lt = load("DlgLeftTop.bmp"), ct = load("DlgCenterTop.bmp"),
               rt = load("DlgRightTopX.bmp"), lc = load("DlgLeftCenter.bmp"), rc = load("DlgRightCenter.bmp"),
               lb = load("DlgLeftBtm.bmp"), cb = load("DlgCenterBtm.bmp"), rb = load("DlgRightBtm.bmp"),
               btn = load("Button.bmp");
  for (int y = 0; y < H; y += back.Height())
    for (int x = 0; x < W; x += back.Width()) d.Blit(back, x, y);
  // The edges are tiled past where they should end, so the corners must be laid after them to
  // cover the overlap.
  for (int x = lt.Width(); x < W; x += ct.Width()) d.Blit(ct, x, 0);
  for (int x = lb.Width(); x < W; x += cb.Width()) d.Blit(cb, x, H - cb.Height());
  for (int k = 0; k < H; k += lc.Height()) {
    d.Blit(lc, 0, ct.Height() + k);
    d.Blit(rc, W - rc.Width(), ct.Height() + k);
  }
  d.Blit(lt, 0, 0);
  d.Blit(rt, W - rt.Width(), 0);
  d.Blit(lb, 0, H - lb.Height());
  d.Blit(rb, W - rb.Width(), H - rb.Height());
  d.Text(title, float(W) / 2, 6.f, 13, rgb(255, 255, 0), Align::Centre, true);
  d.Text("User name:", 24.f, 50.f, 13, rgb(255, 255, 0), Align::Left, false);
  d.FillRect(110, 48, 300, 68, Solid(rgb(255, 255, 255)));
  d.Text("Password:", 24.f, 82.f, 13, rgb(255, 255, 0), Align::Left, false);
  d.FillRect(110, 80, 300, 100, Solid(rgb(255, 255, 255)));
  // Buttons 90 x 26 from the pieces (top part, filler band, bottom part; middle columns).
  for (int b = 0; b < 2; ++b) {
    const int bw = 90, bh = 26, bx = 60 + b * 120, by = 150;
    Canvas face(bw, bh);
    struct Piece { int w, top, topH, fill, bottom, bottomH, x; };
    // Columns: width, then source rows in Button.bmp for the top, its height, the filler, the
    // bottom and its height, then the target x. In the first piece 14 + 10 leaves rows 14 and 15
    // of 26 to the two-row filler; the second leaves three, so its last filler strip is cut to one
    // row by the min.
    const Piece pieces[3] = {{25, 0, 14, 12, 14, 10, 0}, {21, 24, 14, 36, 38, 9, 25}, {20, 47, 15, 60, 62, 8, bw - 20}};
    for (const Piece& p : pieces) {
      face.BlitPart(btn, 0, p.top, p.w, p.topH, p.x, 0);
      for (int y = p.topH; y < bh - p.bottomH; y += 2) face.BlitPart(btn, 0, p.fill, p.w, std::min(2, bh - p.bottomH - y), p.x, y);
      face.BlitPart(btn, 0, p.bottom, p.w, p.bottomH, p.x, bh - p.bottomH);
    }
    // The left and middle pieces end at column 46 and the right one starts at 70. The middle's
    // last two columns, 44 and 45, are repeated over that gap in twelve steps.
    for (int x = 46; x < bw - 20; x += 2) face.BlitPart(face, 44, 0, 2, bh, x, 0);
    d.Blit(face, bx, by);
    d.Text(b ? "Quit" : "Log In", float(bx + bw / 2), float(by + 6), 13, rgb(255, 255, 0), Align::Centre, false);
  }
  return d;
}

// Small pictures three times their size, to judge them pixel by pixel.
Canvas Zoom(const Canvas& c, int k) {
  Canvas z(c.Width() * k, c.Height() * k);
  // Integer division repeats each source pixel as a k x k block: with k = 3, columns 0 to 2 all
  // read column 0.
  for (int y = 0; y < z.Height(); ++y)
    for (int x = 0; x < z.Width(); ++x) z.At(x, y) = c.At(x / k, y / k);
  return z;
}

// One sheet per folder: every picture at its size with its name under it, on grey.
void ContactSheets(const Output& out, const std::string& dir) {
  std::map<std::string, std::vector<std::string>> byFolder;
  for (const std::string& p : out.pictures) {
    const auto slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? p : p.substr(0, slash);
    for (char& ch : folder)
      if (ch == '/' || ch == ':') ch = '_';
    byFolder[folder].push_back(p);
  }
  for (const auto& [folder, list] : byFolder) {
    const int W = 1640;
    std::vector<std::pair<std::string, Canvas>> pics;
    for (const std::string& p : list) {
      // Names starting with "pack:" are kept in packFiles without those five characters; the rest
      // are in files.
      const auto& bytes = p.rfind("pack:", 0) == 0 ? out.packFiles.at(p.substr(5)) : out.files.at(p);
      Canvas c(1, 1);
      if (!Decode(bytes, c)) continue;
      if (p.find("Cards.bmp") != std::string::npos) {  // as the table shows them: mask AND, face OR
        Canvas grid(13 * 60 + 10, 4 * 80 + 10);
        grid.Felt(0, 0, grid.Width(), grid.Height(), FeltGreen(), 5);
        // The strip's first 74 rows are the mask and card r starts at row r * 74. Only where the
        // mask is dark is the face copied, so the felt shows round the corners. Card 14 opens the
        // second row, at (5, 85).
        for (int r = 1; r <= 52; ++r) {
          const int gx = 5 + ((r - 1) % 13) * 60, gy = 5 + ((r - 1) / 13) * 80;
          for (int y = 0; y < 74; ++y)
            for (int x = 0; x < 55; ++x)
              if (c.At(x, y).r < 128) grid.At(gx + x, gy + y) = c.At(x, r * 74 + y);
        }
        pics.emplace_back(p, grid);
        continue;
      }
      pics.emplace_back(p, c);
    }
    // Places are worked out first because the sheet's height must be known before its canvas
    // exists; at runs parallel to pics.
    int x = 10, y = 10, rowH = 0, H = 20;
    std::vector<std::pair<int, int>> at;
    for (auto& [name, c] : pics) {
      // At least 120 wide, to give the name below some room. Twelve such pictures fit a row, each
      // 134 from the last; the thirteenth would start at 1618 and wraps.
      const int w = std::max(c.Width(), 120);
      if (x + w > W - 10) x = 10, y += rowH + 24, rowH = 0;
      at.emplace_back(x, y);
      x += w + 14;
      rowH = std::max(rowH, c.Height());
      H = y + rowH + 34;
    }
    Canvas sheet(W, H, rgb(96, 96, 96));
    for (std::size_t i = 0; i < pics.size(); ++i) {
      sheet.Blit(pics[i].second, at[i].first, at[i].second);
      const std::string& name = pics[i].first;
      sheet.Text(name.substr(name.rfind('/') + 1), float(at[i].first), float(at[i].second + pics[i].second.Height() + 3),
                 11, rgb(255, 255, 255), Align::Left, false);
    }
    SavePng(sheet, dir + "/" + folder + ".png");
  }
  // The dialogs as a player sees them, and a close-up of the small pictures.
  Canvas dialogs(3 * 340 + 10, 220, rgb(96, 96, 96));
  int k = 0;
  for (const char* skin : {"GameSet1", "GameSet2", "Halvane"})
    dialogs.Blit(DialogPreview(out, skin, std::string("Log In (") + skin + ")"), 10 + 340 * k++, 10);
  SavePng(dialogs, dir + "/Dialogs.png");
  Canvas zoom(1640, 420, rgb(96, 96, 96));
  int zx = 10;
  for (const char* p : {"Bitmaps/Shared/Chips/Chip1.bmp", "Bitmaps/Shared/Chips/Chip5.bmp", "Bitmaps/Shared/Chips/Chip10.bmp",
                        "Bitmaps/Shared/Chips/ChipFree.bmp", "Bitmaps/Shared/Chips/ChipGeneric.bmp"}) {
    Canvas c(1, 1);
    Decode(out.files.at(p), c);
    zoom.Blit(Zoom(c, 4), zx, 10);
    zx += c.Width() * 4 + 10;
  }
  Canvas cards(1, 1);
  Decode(out.files.at("Bitmaps/Shared/Cards.bmp"), cards);
  zx = 10;
  // Row 0 is the mask, so faces start at 1. Each is 165 wide at three times its size, and the
  // fifth ends at 875, clear of the buttons at 900.
  for (int row : {1, 23, 36, 50, 52}) {
    Canvas one(55, 74);
    one.BlitPart(cards, 0, row * 74, 55, 74, 0, 0);
    zoom.Blit(Zoom(one, 3), zx, 160);
    zx += 175;
  }
  Canvas tb(1, 1);
  Decode(out.files.at("Bitmaps/Shared/Toolbar/Buy.bmp"), tb);
  zoom.Blit(Zoom(tb, 2), 900, 160);
  Canvas deal(1, 1);
  Decode(out.files.at("Bitmaps/Games/Ombrel/Deal.bmp"), deal);
  zoom.Blit(Zoom(deal, 2), 900, 240);
  SavePng(zoom, dir + "/Zoom.png");
}
}  // namespace

std::string CasinoName() { return g_casinoName; }

}  // namespace art

int main(int argc, char** argv) {
  std::string install, packs, identity, manifest, sheets;
  // Options come in pairs, and the bound on i + 1 ensures that the value read exists.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--install") install = argv[i + 1];
    else if (k == "--packs") packs = argv[i + 1];
    else if (k == "--identity") identity = argv[i + 1];
    else if (k == "--manifest") manifest = argv[i + 1];
    else if (k == "--sheets") sheets = argv[i + 1];
    else {
      std::fprintf(stderr, "art-gen: unknown option %s\n", k.c_str());
      return 2;
    }
  }
  if (install.empty() || packs.empty()) {
    std::fprintf(stderr, "usage: art-gen --install DIR --packs DIR [--identity FILE] [--manifest FILE] [--sheets DIR]\n");
    return 2;
  }
  try {
    if (!identity.empty()) {
      const std::string name = art::ReadFullName(identity);
      if (!name.empty()) art::g_casinoName = name;
    }
    art::Output out;
    art::MakeCards(out);
    art::MakeShared(out);
    art::MakeSkins(out);
    art::MakeFloor(out);
    art::MakeBlackjack(out);
    art::MakeBaccarat(out);
    art::MakeRide(out);
    art::MakeStud(out);
    art::MakeVideoPoker(out);
    art::MakeCoinMachine(out);
    art::MakeKeno(out);
    art::MakeSlots(out);
    art::MakeRoulette(out);
    art::MakeHall(out);
    art::MakeSounds(out);
    std::ostringstream list;
    // Writing starts once every maker has returned. The manifest names files under the fixed
    // prefixes "casino/" and "packs/", not the directories given on the command line.
    for (const auto& [path, bytes] : out.files) {
      art::WriteFile(install + "/" + path, bytes);
      list << "casino/" << path << "\n";
    }
    for (const auto& [path, bytes] : out.packFiles) {
      art::WriteFile(packs + "/" + path, bytes);
      list << "packs/" << path << "\n";
    }
    // The sheets are drawn from the bytes in memory and are not listed in the manifest.
    if (!sheets.empty()) {
      std::filesystem::create_directories(sheets);
      art::ContactSheets(out, sheets);
    }
    // Written last, so an exception in any earlier step leaves this run's manifest unwritten and
    // gives exit code 1; bad arguments give 2.
    if (!manifest.empty()) art::WriteText(manifest, list.str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
