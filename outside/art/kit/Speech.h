#pragma once
// Speech for sound resources: espeak-ng speaks the text, sox turns it into 11,025 Hz mono
// 16-bit without dither, so the same text gives the same samples on every run.
#include <string>

#include "outside/art/kit/Audio.h"

namespace art {

// voice: an espeak-ng voice ("en-us", "en-gb"...); speed in words a minute. False with a
// reason when a program is missing or fails.
bool Speak(const std::string& text, const std::string& voice, int speed, Samples& out, std::string& error);
// A dealer's call: spoken in "en-us" at 150 words a minute; a missing one is a soft tone (with a
// line on standard error), so the table still plays.
Samples Call(const std::string& text);

}  // namespace art
