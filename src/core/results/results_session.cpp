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
  return texts.text(frame::CoreText::EndNotWritten) + session.runId + texts.text(frame::CoreText::EndNotWrittenTail);
}

}  // namespace velmora::results
