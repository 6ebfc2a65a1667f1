/*
 * Builds two texts for the results tables: the sections field of a run, and the message shown when
 * a run's end row could not be written, which names the run by its runId.
 */
#include "results/core/results_session.h"

#include "platform/text/literal.h"

namespace velmora::results {

using namespace velmora::text::literals;

std::string sectionField(const std::vector<testfiles::Section>& sections) {
  std::string s;
  for (const testfiles::Section& c : sections) {
    // Descriptors are joined by '*' and their fields by ':' as number:name:total:pick:minutes.
    // Sections {1,"A",10,5,15} and {2,"B",8,8,10} give "1:A:10:5:15*2:B:8:8:10"; an empty list
    // gives "".
    if (!s.empty()) s += '*';
    s += std::to_string(c.number) + ":" + c.name + ":" + std::to_string(c.total) + ":" +
         std::to_string(c.pick) + ":" + std::to_string(c.minutes);
  }
  return s;
}

std::string endNotWrittenMessage(const ResultsSession& session) {
  return std::string("Итоги тестирования не записаны в таблицу результатов (тестирование "_w) +
         session.runId + std::string("). Сообщите администратору."_w);
}

}  // namespace velmora::results
