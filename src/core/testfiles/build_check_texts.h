// The words of the builder's checks, asked of the edition's catalogue: the
// check logic adds only the tags, letters and numbers around them.
#pragma once
#include <string>

namespace velmora::testfiles {

enum class BuildCheckText {
  HeaderError,           // the project has no title
  TitleForbidden,        // the title holds ":" or "!"
  NoSeparator,           // before the separator the section list lacks
  Section,               // the name given to a section row that cannot be read
  Missing,               // before a tag or word that is not there
  SectionNameForbidden,  // a section's name holds "!"
  PickOverTotal,         // a section picks more questions than it has
  BadAnswerFormat,       // an answer key of the wrong form
  NotTheAnswer,          // an answer key that does not fit its type
  WrongRange,            // a number range whose ends are swapped
  NoList,                // a list answer without its list
  NoRightAnswer,         // an answer key naming no right answer
  NoValues,              // a values answer whose values and answers differ in count
  NoQuestion,            // an empty question
  NoAnswerInfo,          // a key without its answer
  NoSectionNumber,       // before the number of a section that is not in the list
};

class BuildCheckTexts {
 public:
  virtual ~BuildCheckTexts() = default;
  virtual std::string text(BuildCheckText id) const = 0;
};

// Edition 6.1's texts, built into the program.
const BuildCheckTexts& buildCheckTexts61();

}  // namespace velmora::testfiles
