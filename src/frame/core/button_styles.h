// The button style rows and Cargo texts, shared by both editions, under the
// names the frame's code uses.
#pragma once
#include "common/button_styles.h"
#include "frame/core/colour.h"

namespace velmora::frame {

using common::ABUTSTYLES;
using common::ButtonCargo;
using common::ButtonStyle;
using common::ButtonStyleLookup;
using common::COUNTIT;
using common::currentPictureName;
using common::findButtonStyle;
using common::kBlack;
using common::kWhite;
using common::parseCargo;
using common::withOwnColours;

}  // namespace velmora::frame
