// A random source that makes draw(m) give chosen results, one after the
// other: pick(i, m) is the uniform value for which draw(m) gives i.
#pragma once
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/text/draw.h"

namespace velmora::testsupport {

inline double pick(int i, int m) { return m <= 1 ? 0.0 : double(i - 1) / double(m - 1); }

// Installs the values in order; restores the clock-seeded source when it goes.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(std::vector<double> values)
      : values_(std::make_shared<std::deque<double>>(values.begin(), values.end())) {
    auto v = values_;
    text::setRandomSource([v] {
      if (v->empty()) return 0.0;
      double r = v->front();
      v->pop_front();
      return r;
    });
  }
  ~ScriptedDraws() { text::setRandomSource({}); }
  std::size_t left() const { return values_->size(); }

 private:
  std::shared_ptr<std::deque<double>> values_;
};

}  // namespace velmora::testsupport
