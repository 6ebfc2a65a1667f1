// The classic edition's words for the shared testing core, taken from its
// interface text tables (built in or from the language file), so a run of
// this edition speaks the tables' language. Texts the tables do not hold
// keep the shared wording.
#pragma once
#include <string>

#include "edition51/frame/text_tables.h"
#include "core/questions/texts.h"
#include "core/testing/edition.h"
#include "core/testing/run_texts.h"

namespace velmora::edition51 {

class TestingTexts : public testing::RunTexts, public questions::QuestionTexts {
 public:
  explicit TestingTexts(InterfaceTexts texts) : texts_(std::move(texts)) {}
  std::string text(testing::RunText id) const override;
  std::string text(questions::QuestionText id) const override;

 private:
  InterfaceTexts texts_;
};

// The testing edition 5.1 with these texts (which must outlive it).
inline testing::TestingEdition testingEdition(const TestingTexts& texts) { return testing::edition51(texts, texts); }

}  // namespace velmora::edition51
