// A table made where it is missing and kept where it is there: what every
// maker of a shared table (the layout, a station finding a table gone) does,
// so no table with rows is ever replaced by an empty one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace velmora::dbf {

// Makes the table `name` in `folder` (program texts) when no entry of that
// name, without regard to case, is there; whatever is there is kept. A
// station that loses the race to make it keeps the winner's table. True when
// the name is taken afterwards; false with the engine's status saying why.
bool makeMissingTable(Engine& engine, const std::string& folder, std::string_view name,
                      const std::vector<FieldDef>& fields);

}  // namespace velmora::dbf
