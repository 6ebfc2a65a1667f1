/*
 * Turns the answer from askChoice into go on or stay. Button 1 runs save and returns its result,
 * button 2 goes on, and any other result, such as 0 from closing the box, follows `closed`.
 */
#include "core/frame/ui/unsaved_changes.h"

#include "core/frame/ui/dialogs.h"

namespace velmora::frame {

bool settleUnsavedChanges(std::string_view title, std::string_view question, const std::vector<std::string>& yesNo,
                          const std::function<bool()>& save, ClosedQuestion closed) {
  switch (askChoice(title, question, yesNo)) {
    case 1: return save();
    case 2: return true;
    default: return closed == ClosedQuestion::Drops;
  }
}

}  // namespace velmora::frame
