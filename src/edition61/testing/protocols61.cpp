/*
 * Writes edition 6.1's protocols once a run has ended. Protocols61::write makes the individual
 * protocol when P_ISET is set, passing template number P_INUM as text, and the list protocol when
 * P_SSET is set, with P_SNUM; any non-empty message from either is told through the view. The free
 * recordRunEnd builds a Protocols61 over `place` and hands it, with runTexts61, to the general
 * recordRunEnd.
 */
#include "edition61/testing/protocols61.h"

#include <string>

namespace velmora::edition61 {

using testing::EndKind;
using testing::ResultsSink;
using testing::RunEnd;
using testing::runTexts61;
using testing::RunView;
using testing::TestingSession;

void Protocols61::write(const results::TestRun& run, const frame::Settings& set, std::string_view grade, int points,
                        RunView& view) {
  if (set.P_ISET) {
    auto r = results::writePersonProtocol(place_, run, std::to_string(set.P_INUM), grade, points,
                                          results::protocolForm61());
    // A message here does not stop the list protocol below; both flags are checked on their own.
    if (!r.message.empty()) view.tell(r.message);
  }
  if (set.P_SSET) {
    auto r = results::appendToListProtocol(place_, run, std::to_string(set.P_SNUM), grade, points);
    if (!r.message.empty()) view.tell(r.message);
  }
}

RunEnd recordRunEnd(TestingSession& s, dbf::Table& questions, results::TestRun& run, EndKind kind,
                    const frame::Settings& set, const results::ProtocolPlace& place, ResultsSink& sink,
                    RunView& view) {
  // The Protocols61 is a local object, so it only lives for this one call of the general
  // recordRunEnd.
  Protocols61 protocols(place);
  return recordRunEnd(s, questions, run, kind, set, protocols, sink, view, runTexts61());
}

}  // namespace velmora::edition61
