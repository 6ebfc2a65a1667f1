// The question an editor asks before it drops changes that were not saved:
// one road for both editions' editors.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::frame {

// What closing the question box without pressing a button means.
enum class ClosedQuestion { Drops, Stays };

// Asks `question` in a box titled `title` with the two captions of yes and
// no; yes runs `save`. True when the caller goes on (saved, or no), false
// when it stays where it is: the save failed (`save` told why) or the box
// was closed where that means staying. The changes are kept either way
// until the caller drops them.
bool settleUnsavedChanges(std::string_view title, std::string_view question, const std::vector<std::string>& yesNo,
                          const std::function<bool()>& save, ClosedQuestion closed);

}  // namespace velmora::frame
