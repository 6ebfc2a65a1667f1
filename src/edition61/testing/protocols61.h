// Edition 6.1's protocols of an ended run, written from its RTF templates.
#pragma once
#include <string_view>
#include <utility>

#include "core/frame/settings.h"
#include "core/results/protocol.h"
#include "core/results/test_run.h"
#include "core/testing/run_records.h"

namespace velmora::edition61 {

// Edition 6.1's protocols: the individual one (P_ISET, template P_INUM) and
// the list one (P_SSET, template P_SNUM) from the RTF templates of `place`.
class Protocols61 : public testing::RunProtocols {
 public:
  explicit Protocols61(results::ProtocolPlace place) : place_(std::move(place)) {}
  void write(const results::TestRun& run, const frame::Settings& set, std::string_view grade, int points,
             testing::RunView& view) override;

 private:
  results::ProtocolPlace place_;
};

// recordRunEnd with edition 6.1's protocols into `place` and its texts.
testing::RunEnd recordRunEnd(testing::TestingSession& s, dbf::Table& questions, results::TestRun& run,
                             testing::EndKind kind, const frame::Settings& set, const results::ProtocolPlace& place,
                             testing::ResultsSink& sink, testing::RunView& view);

}  // namespace velmora::edition61
