#pragma once
// What every game pack's test checks the same way: a text by id, texts shown as they stand, and
// the language code with the toolbar layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/res/Resources.h"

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
