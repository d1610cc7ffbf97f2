/*
 * Parses the games list and the help file's topic lines, then checks one control's pieces against
 * them and against what the installation reports. CheckGame stops early twice: an absent control
 * gives built false with nothing missing, and an absent registration gives one entry, since the
 * other pieces' names come from it.
 */
#include "games/tests/GameCheck.h"

#include <sstream>

namespace gamecheck {

std::vector<Registration> ReadRegistrations(const std::string& text) {
  std::vector<Registration> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Registration r;
    // A line is kept only if all five fields read; a blank line or a non-numeric help context
    // drops it whole.
    if (fields >> r.control >> r.pack >> r.request >> r.picture >> r.help) out.push_back(r);
  }
  return out;
}

std::set<long> HelpTopics(const std::string& helpText) {
  std::set<long> topics;
  std::istringstream lines(helpText);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string word;
    long context = 0;
    // The first word must be "topic", so "text topic 5" adds nothing.
    if (fields >> word && word == "topic" && fields >> context) topics.insert(context);
  }
  return topics;
}

Verdict CheckGame(const std::string& control, const std::vector<Registration>& registrations,
                  const Installation& installation) {
  Verdict v;
  v.built = installation.exists(control);
  if (!v.built) return v;
  const Registration* r = nullptr;
  // The loop runs on past a match, so the last of duplicate registrations counts.
  for (const Registration& each : registrations)
    if (each.control == control) r = &each;
  if (!r) {
    v.missing.push_back("its registration (casino_game in its folder's CMakeLists.txt)");
    return v;
  }
  if (!installation.exists(r->pack)) v.missing.push_back("its pack " + r->pack);
  if (!installation.exists(r->picture)) v.missing.push_back("its table picture " + r->picture);
  if (!installation.helpTopics.count(r->help)) v.missing.push_back("its help topic " + std::to_string(r->help));
  if (!installation.serverAnswers(r->request)) v.missing.push_back("its server module for \"" + r->request + "\"");
  return v;
}

}  // namespace gamecheck
