#include "core/results/results_session.h"


namespace velmora::results {


std::string sectionField(const std::vector<testfiles::Section>& sections) {
  std::string s;
  for (const testfiles::Section& c : sections) {
    if (!s.empty()) s += '*';
    s += std::to_string(c.number) + ":" + c.name + ":" + std::to_string(c.total) + ":" +
         std::to_string(c.pick) + ":" + std::to_string(c.minutes);
  }
  return s;
}

std::string endNotWrittenMessage(const ResultsSession& session) {
  const frame::CoreTexts& texts = *session.texts;
  std::string head = texts.text(frame::CoreText::EndNotWritten), tail = texts.text(frame::CoreText::EndNotWrittenTail);
  if (session.runId.empty()) {
    // A run that never got its row has no identifier to name: the
    // bracket that would hold it is left out.
    if (const std::size_t open = head.rfind(" ("); open != std::string::npos) head.erase(open);
    if (const std::size_t close = tail.find(')'); close != std::string::npos) tail.erase(0, close + 1);
  }
  return head + session.runId + tail;
}

}  // namespace velmora::results
