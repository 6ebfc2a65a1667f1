// Protocol templates are files an administrator edits with any word
// processor: repairing, splitting and filling one must never fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/results/protocol.h"
#include "core/results/rtf_template.h"

using namespace velmora::results;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string repaired = CLEARTAGRTF(text, protocolPlaceholders());
  if (isTemplateFault(repaired)) return 0;
  const TemplateParts parts = splitTemplate(repaired);
  std::vector<NamedValue> values;
  for (const std::string& p : protocolPlaceholders())
    values.push_back({p.substr(1, p.size() - 2), "{\\" + p + "}"});
  (void)fillPlaceholders(parts.head, values);
  (void)fillPlaceholders(parts.row, values);
  (void)fillPlaceholders(parts.foot, values);
  // The classic edition's reading: its markers kept in brackets and cut
  // out, the row's own paragraph marks found among its groups.
  const TemplateParts classic = splitTemplate(text, "[TABLEA]", true);
  (void)fillPlaceholders(classic.row, values);
  (void)rtfEscape(text);
  return 0;
}
