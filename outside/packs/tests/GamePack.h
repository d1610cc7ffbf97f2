#pragma once
// What every game pack's test checks the same way: a text by id, texts shown as they stand, and
// the language code with the toolbar layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/res/Resources.h"

// The conversions of a format text, in order ("s", "f", ...); "%%" is no conversion.
inline std::string Conversions(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.l", text[j])) ++j;
    if (j < text.size()) out += text[j];
    i = j;
  }
  return out;
}

inline std::string PackText(UINT id) {
  std::string t;
  EXPECT_TRUE(platform::res::LoadText(id, t)) << id;
  return t;
}

// Texts shown without formatting: present, and with no conversion in them.
inline void ExpectPlainTexts(std::initializer_list<UINT> ids) {
  for (UINT id : ids) {
    const std::string t = PackText(id);
    EXPECT_FALSE(t.empty()) << id;
    EXPECT_EQ(t.find('%'), std::string::npos) << id;
  }
}

// "ENG" and a layout of nine numbers; gives the layout's first number, the toolbar's top.
inline int ExpectEnglishAndLayout() {
  EXPECT_EQ(PackText(11000), "ENG");
  const std::string layout = PackText(11002);
  EXPECT_EQ(std::count(layout.begin(), layout.end(), ','), 8) << layout;
  return std::atoi(layout.c_str());
}
