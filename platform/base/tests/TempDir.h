/*
 * Makes a uniquely named directory on construction, fills it through Make and deletes the whole
 * tree on destruction.
 */
#pragma once
// A fresh folder per test case, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct TempDir {
  std::string path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "casino-base-XXXXXX").string();
    // On failure path stays empty, which the destructor checks before removing anything.
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    // Taking an error code keeps remove_all from throwing file-system errors out of the
    // destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string Make(const std::string& relative, const std::string& content = "") const {
    std::filesystem::path p = std::filesystem::path(path) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
};
