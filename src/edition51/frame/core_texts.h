// The classic edition's words for the messages of the shared core, taken
// from its interface text tables (built in or from the language file) where
// the tables hold them; the other messages keep the shared wording.
#pragma once
#include <string>

#include "edition51/frame/text_tables.h"
#include "core/frame/core_texts.h"

namespace velmora::edition51 {

class ClassicCoreTexts : public frame::CoreTexts {
 public:
  explicit ClassicCoreTexts(InterfaceTexts texts) : texts_(std::move(texts)) {}
  std::string text(frame::CoreText id) const override;

 private:
  InterfaceTexts texts_;
};

}  // namespace velmora::edition51
