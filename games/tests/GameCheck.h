#pragma once
// The installation's completeness check: what each game the floor lists still lacks.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gamecheck {

// One line of games.list: a built game's pieces.
struct Registration {
  std::string control, pack, request, picture;
  long help = 0;
};
std::vector<Registration> ReadRegistrations(const std::string& text);

// What the installation offers the check.
struct Installation {
  std::function<bool(const std::string& relativePath)> exists;
  std::set<long> helpTopics;          // the help file's topic contexts
  std::function<bool(const std::string& request)> serverAnswers;  // a server module takes it
};
// The contexts of the "topic CONTEXT TITLE" lines of a help file.
std::set<long> HelpTopics(const std::string& helpText);

struct Verdict {
  bool built = false;                 // the control is in the installation
  std::vector<std::string> missing;   // each piece a built game lacks
};
// The game the floor lists as `control`: not built yet (no control file), or built with every
// piece of its registration present (a built game without a registration lacks them all).
Verdict CheckGame(const std::string& control, const std::vector<Registration>& registrations,
                  const Installation& installation);

}  // namespace gamecheck
