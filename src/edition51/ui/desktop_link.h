// The classic edition's desktop launcher "Velmora-KD": a freedesktop
// launcher in the desktop folder starting the program in its folder. Its
// existence is the setting the settings window shows and changes.
#pragma once
#include <string>

#include "edition51/app/classic_state.h"

namespace velmora::edition51 {

// The launcher file in `folder` ("" = the user's desktop folder).
std::string classicLinkFile(const ClassicState& st, const std::string& folder);
bool classicLinkExists(const ClassicState& st, const std::string& folder);

// wanted: written (or replaced) pointing at the program file, with its
// description and the program folder as working folder; otherwise deleted
// (a missing file is no error). False when that could not be done.
bool setClassicLink(const ClassicState& st, const std::string& folder, bool wanted);

}  // namespace velmora::edition51
