// One section of a test as its working file describes it. The builder
// writes it, testing chooses from it and the results tables store it.
#pragma once
#include <string>

namespace velmora::testfiles {

struct Section {
  int number = 0;
  std::string name;
  int total = 0;    // questions in the section
  int pick = 0;     // questions to pick, 0 = every one
  int minutes = 0;  // 0 = no time for the section
  friend bool operator==(const Section&, const Section&) = default;
};

// A section of a project's section list, with the number of its questions
// the builder has found so far.
struct CountedSection : Section {
  int found = 0;
  friend bool operator==(const CountedSection&, const CountedSection&) = default;
};

}  // namespace velmora::testfiles
