/*
 * Creates a table only when no entry matching its name in any case exists; a failed create still
 * succeeds if the name appears afterwards.
 */
#include "platform/dbf/missing_table.h"

#include "platform/sys/files.h"

namespace velmora::dbf {

bool makeMissingTable(Engine& engine, const std::string& folder, std::string_view name,
                      const std::vector<FieldDef>& fields) {
  if (sys::findNoCase(folder, name)) return true;
  return engine.create(folder + "/" + std::string(name), fields, /*replace=*/false) ||
         sys::findNoCase(folder, name).has_value();
}

}  // namespace velmora::dbf
