/*
 * Opens the four WRK tables of testing mode in a fixed order, each under its own alias, and stops
 * at the first one that fails.
 */
#include "edition61/testing/testing_tables.h"

#include "edition61/frame/table_open.h"
#include "platform/sys/paths.h"

namespace velmora::edition61 {

sys::Status openTestingTables(dbf::Engine& engine, const std::string& workFolder) {
  enum class Use { Read, Write, WriteIfAllowed };
  struct Table {
    const char* file;
    const char* alias;
    Use use;
  };
  // TPTL is opened as the user's rights allow, GRP and STD only for reading, and TSTDAY for
  // writing, so a user who may not write TSTDAY fails here.
  for (const Table& t : {Table{"TPTL.dbf", "SETT", Use::WriteIfAllowed}, Table{"GRP.dbf", "GRP", Use::Read},
                         Table{"STD.dbf", "STD", Use::Read}, Table{"TSTDAY.dbf", "TSTDAY", Use::Write}}) {
    const std::string path = sys::joinPath(workFolder, t.file);
    const sys::Status opened = t.use == Use::WriteIfAllowed
                                   ? openTableAsAllowed(engine, path, t.alias)
                                   : openTable(engine, path, t.alias, true, t.use == Use::Read);
    // The failing status is returned at once, and the tables opened before it stay open.
    if (!opened) return opened;
  }
  return sys::Status::success();
}

}  // namespace velmora::edition61
