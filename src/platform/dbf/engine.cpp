#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf.h"
#include "platform/dbf/format.h"
#include "platform/dbf/storage.h"
#include "platform/dbf/table_impl.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"

namespace velmora::dbf {

namespace {

bool isMemName(std::string_view file) {
  return file.size() > 4 && text::upper(file.substr(0, 4)) == "MEM:";
}

std::string baseName(const std::string& file) {
  auto slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// ".dbf" is added to a name without extension.
std::string withExtension(const std::string& file) {
  std::string base = baseName(file);
  return base.find('.') == std::string::npos ? file + ".dbf" : file;
}

std::string defaultAlias(const std::string& file) {
  std::string base = baseName(file);
  if (isMemName(base)) base = base.substr(4);
  auto dot = base.find('.');
  return text::upper(dot == std::string::npos ? base : base.substr(0, dot));
}

// The file's name on disk (UTF-8). A table is found without regard to the
// case of its name, as on the stations' shared folders.
std::string diskName(const std::string& file) {
  const std::string path = sys::diskName(file);
  auto found = sys::disk::findNoCase(sys::folderOf(path), sys::baseNameOf(file));
  return found ? *found : path;
}

// A failure of the file services as the engine tells it: what it did and
// why; a refused entry (a link, ...) at the table's name stays named for the
// caller's message.
sys::Status fileFailure(DbfCode code, const std::string& what, const sys::Status& why) {
  sys::Status s =
      sys::Status::failure(code, what + ": " + (why.refusesEntry() ? why.text : std::strerror(why.error)), why.error);
  s.entry = why.entry;
  s.entryKind = why.entryKind;
  return s;
}

}  // namespace

struct Engine::Impl {
  // Declared before the work areas so it outlives them: a work area closed
  // with a gathered record writes it out and clears the slot.
  PendingSlot pending;
  // The in-memory tables of this engine, by upper-cased name: no other
  // engine sees them, so two engines may each make one of the same name.
  std::map<std::string, std::shared_ptr<std::string>> memTables;
  std::vector<std::unique_ptr<TableImpl>> areas;

  std::vector<std::unique_ptr<TableImpl>>::iterator find(const std::string& alias) {
    std::string want = text::upper(alias);
    for (auto it = areas.begin(); it != areas.end(); ++it)
      if ((*it)->alias() == want) return it;
    return areas.end();
  }
};

Engine::Engine() : impl_(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

bool Engine::create(const std::string& file, const std::vector<FieldDef>& fields, bool replace) {
  status_ = sys::Status::success();
  std::vector<FieldDef> defs = fields;
  std::string problem = format::checkFields(defs);
  auto fail = [&](DbfCode code, std::string why, int error = 0) {
    status_ = sys::Status::failure(code, std::move(why), error);
    return false;
  };
  if (!problem.empty()) return fail(DbfCode::BadFields, problem);
  format::Layout layout = format::makeLayout(defs);
  std::string bytes = format::encodeHeader(layout, 0, text::today());
  bytes.push_back(static_cast<char>(format::kFileEnd));

  if (isMemName(file)) {
    // Made again in place: work areas open on it see the new, empty table.
    auto& held = impl_->memTables[text::upper(file)];
    if (!held) held = std::make_shared<std::string>();
    *held = std::move(bytes);
    return true;
  }
  sys::AtomicWriter out(sys::diskName(withExtension(file)));
  if (!out.write(bytes) || !out.commit(true, replace)) {
    status_ = fileFailure(DbfCode::NotCreated, "cannot create " + file, out.status());
    return false;
  }
  return true;
}

Table* Engine::open(const std::string& file, const std::string& alias, bool shared,
                    bool readOnly) {
  status_ = sys::Status::success();
  auto fail = [&](DbfCode code, std::string why, int error = 0) -> Table* {
    status_ = sys::Status::failure(code, std::move(why), error);
    return nullptr;
  };
  std::string name = alias.empty() ? defaultAlias(file) : text::upper(alias);
  if (impl_->find(name) != impl_->areas.end()) return fail(DbfCode::AliasInUse, "alias " + name + " is already in use");

  std::unique_ptr<Storage> storage;
  std::string path, disk;
  if (isMemName(file)) {
    path = text::upper(file);
    auto held = impl_->memTables.find(path);
    if (held == impl_->memTables.end()) return fail(DbfCode::NotFound, "no such table: " + file);
    storage = openMem(held->second);
  } else {
    path = withExtension(file);
    disk = diskName(path);
    // A reopen covers a pack by another station that renamed a new file
    // over the one this open reached.
    for (int attempt = 0; attempt < 3 && !storage; ++attempt) {
      sys::Status opened;
      storage = openFile(disk, !readOnly || !shared, &opened);
      if (!storage && readOnly && opened.error == EACCES) storage = openFile(disk, false, &opened);
      if (!storage) {
        if (opened.error == ENOENT) return fail(DbfCode::NotFound, "file not found: " + path, opened.error);
        status_ = fileFailure(DbfCode::NotOpened, "cannot open " + path, opened);
        return nullptr;
      }
      if (!storage->lock(kOpenByte, 1, !shared))
        return fail(DbfCode::InUse, "table " + path + " is in use by another user");
      if (!storage->isAt(disk)) storage.reset();
    }
    if (!storage) return fail(DbfCode::NotOpened, "cannot open " + path);
  }

  uint64_t size = storage->size();
  std::string head(std::min<uint64_t>(size, format::kMaxHeader), '\0');
  if (!storage->read(0, head)) return fail(DbfCode::NotOpened, "cannot read " + path);
  std::string why;
  auto layout = format::parseHeader(head, size, why);
  if (!layout) return fail(DbfCode::Damaged, why + ": " + path);

  auto table = std::make_unique<TableImpl>(name, path, disk, std::move(*layout),
                                           std::move(storage), !shared, readOnly,
                                           impl_->pending);
  table->top();
  impl_->areas.push_back(std::move(table));
  return impl_->areas.back().get();
}

Table* Engine::select(const std::string& alias) {
  auto it = impl_->find(alias);
  return it == impl_->areas.end() ? nullptr : it->get();
}

void Engine::close(const std::string& alias) {
  auto it = impl_->find(alias);
  if (it != impl_->areas.end()) impl_->areas.erase(it);
}

void Engine::closeAll() { impl_->areas.clear(); }

void Engine::drop(const std::string& file) {
  if (isMemName(file)) {
    std::string key = text::upper(file);
    std::erase_if(impl_->areas, [&](const auto& t) { return t->path() == key; });
    impl_->memTables.erase(key);
    return;
  }
  std::string path = withExtension(file);
  std::string disk = diskName(path);
  std::erase_if(impl_->areas, [&](const auto& t) { return t->diskPath() == disk; });
  std::string name;
  const sys::HeldFolder folder = sys::HeldFolder::ofFile(disk, name, nullptr);
  if (folder.ok()) (void)folder.remove(name);  // a table that is not there is dropped already
}

void Engine::unlockAll() {
  for (auto& t : impl_->areas) t->unlock();
}

std::vector<Table*> Engine::openTables() {
  std::vector<Table*> out;
  for (auto& t : impl_->areas) out.push_back(t.get());
  return out;
}

}  // namespace velmora::dbf
