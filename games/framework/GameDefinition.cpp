/*
 * Checks a game definition piece by piece and returns a sentence naming the first gap, or an empty
 * string when there is none. The order is fixed, so a definition with several gaps reports just
 * the earliest. Pointers are tested before anything is read through them. The betting field and
 * the plaque are optional, and their pieces are checked only when they are present.
 */
#include "games/framework/GameDefinition.h"

namespace casino::framework {

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Blank(const char* s) { return !s || !*s; }

}  // namespace

std::string DefinitionFault(const GameDefinition& def) {
  // A std::string must not be built from a null pointer, so a blank name becomes "a game" in the
  // message.
  const std::string game = Blank(def.moduleName) ? std::string("a game") : "game " + std::string(def.moduleName);
  auto lacks = [&](const char* piece) { return "The definition of " + game + " has no " + piece + "."; };
  if (Blank(def.moduleName)) return lacks("module name");
  if (def.moduleId < 0) return lacks("module id");  // baccarat is module 0
  if (Blank(def.loginLetter)) return lacks("log-in letter");
  if (Blank(def.toolbarFolder)) return lacks("toolbar folder");
  if (Blank(def.tablePicture)) return lacks("table picture");
  if (!def.chips) return lacks("chips build");
  if (Blank(def.chips->caption)) return lacks("chips window caption");
  for (const char* file : def.chips->files)
    if (Blank(file)) return lacks("chip picture");
  if (def.chips->values.v[0] <= 0) return lacks("chip values");
  if (Empty(def.rackRect)) return lacks("rack rectangle");
  if (def.field) {  // none: a coin machine, whose coins go onto the machine itself
    if (!def.field->spots) return lacks("spot table");
    if (SpotCount(def.field->spots) == 0) return lacks("spot in its spot table");
    if (Blank(def.field->caption)) return lacks("field window caption");
    if (Empty(def.fieldRect)) return lacks("field rectangle");
  }
  if (def.limits) {
    if (Blank(def.limits->caption)) return lacks("plaque caption");
    if (Blank(def.limits->font) || def.limits->glyphs <= 0) return lacks("plaque font");
    if (Empty(def.plaqueRect)) return lacks("plaque rectangle");
  }
  // Both keys or neither: a minimum key without a maximum key compares true with false and is
  // refused.
  if (!Blank(def.minKey) != !Blank(def.maxKey)) return lacks("pair of limit keys");
  if (!Blank(def.minKey) && !def.limits) return lacks("plaque for its limits");
  // Equal limits pass, 0 and 0 included; a minimum of 5 with a maximum of 1 is refused.
  if (def.tableMin < 0 || def.tableMax < def.tableMin) return lacks("table limits before the establish reply");
  if (Empty(def.moneyRect)) return lacks("money display rectangle");
  if (Empty(def.messageLine.rect) || def.messageLine.chars <= 0 || Blank(def.messageLine.font))
    return lacks("message line");
  if (Empty(def.pauseRect)) return lacks("pause rectangle");
  // A count of 0 needs no array, but a positive one does, because the loop below indexes it.
  if (def.buttonCount < 0 || (def.buttonCount > 0 && !def.buttons)) return lacks("game buttons");
  for (int i = 0; i < def.buttonCount; ++i)
    if (Blank(def.buttons[i].picture)) return lacks("game button picture");
  return {};
}

}  // namespace casino::framework
