/*
 * Lays the example out in a program folder in a fixed order. It returns early when the project
 * folder or test file exists, then reads project.htm, makes the project folder through a held
 * descriptor, copies the three media files in, writes the project file, builds the test and adds
 * the example group and person to the WRK roster. A failing step writes a message to `error` and
 * stops, leaving what earlier steps made. Windows-1251 names become UTF-8 paths through utf8.
 */
#include "example.h"

#include <fcntl.h>

#include <system_error>

#include "edition61/frame/program_state.h"
#include "platform/dbf/dbf.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "edition61/results/roster.h"
#include "edition61/builder/builder.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "edition61/builder/project_file.h"

namespace velmora::layout {

namespace fs = std::filesystem;
using namespace velmora::text::literals;

namespace {

// The media copied from `source` into the project folder; each one must exist, or the layout
// fails.
constexpr const char* kMedia[] = {"picture.png", "sound.wav", "plan.gif"};

std::string utf8(std::string_view cp1251) { return sys::Path::fromText(cp1251).string(); }

// True when the roster already holds a group (then it is left alone).
bool rosterHasGroups(dbf::Engine& engine, const fs::path& work) {
  dbf::Table* groups = engine.open(sys::Path(work / "GRP.dbf").text(), "GRP");
  // A GRP table that cannot be opened counts as holding groups, so addExampleGroup then adds
  // nothing and succeeds.
  if (!groups) return true;
  groups->top();
  const bool any = !groups->eof();
  engine.close("GRP");
  return any;
}

bool addExampleGroup(const fs::path& work, std::string* error) {
  dbf::Engine engine;
  // A roster that already holds a group is left alone and counts as success.
  if (rosterHasGroups(engine, work)) return true;
  dbf::Table* groups = engine.open(sys::Path(work / "GRP.dbf").text(), "GRP");
  dbf::Table* persons = engine.open(sys::Path(work / "STD.dbf").text(), "STD");
  if (!groups || !persons) {
    *error = "cannot open the roster: " + engine.lastError();
    return false;
  }
  const edition61::RosterChange group = edition61::addGroup(*groups, std::string("Пример"_w));
  if (!group.done) {
    *error = "cannot add the example group: " + utf8(group.message);
    return false;
  }
  // The person is tied to the new group by group.recno.
  const edition61::RosterChange person =
      edition61::addPerson(*groups, group.recno, *persons, {std::string("Иванов И.И."_w), text::today(), ""});
  if (!person.done) {
    *error = "cannot add the example person: " + utf8(person.message);
    return false;
  }
  return true;
}

}  // namespace

std::string exampleName() { return std::string("Пример"_w); }

bool layOutExample(const fs::path& folder, const fs::path& source, std::string* error) {
  const std::string name = exampleName();
  const fs::path project = folder / "PROJECT" / utf8(name);
  const fs::path tests = folder / "TESTS";
  const fs::path test = tests / (utf8(name) + ".vrd");
  std::error_code ec;
  // An existing project folder or test file ends the layout with success. If exists fails, it
  // returns false, so the layout goes on.
  if (fs::exists(project, ec) || fs::exists(test, ec)) return true;

  std::string text;
  // The project text is read with a limit of 1 << 20 = 1,048,576 bytes.
  if (!sys::disk::readWholeFile(source / "project.htm", 1 << 20, text)) {
    *error = "cannot read " + (source / "project.htm").string();
    return false;
  }
  // The project's folder and media are made from the program folder's
  // descriptor, no link followed, as everything written below it.
  sys::Status opened;
  const sys::HeldFolder held =
      sys::HeldFolder::openDisk(folder.string(), "PROJECT/" + utf8(name), &opened, /*create=*/true);
  if (!held.ok()) {
    *error = "cannot make " + project.string() + ": " + opened.text;
    return false;
  }
  for (const char* media : kMedia) {
    const sys::Descriptor from(::open((source / media).c_str(), O_RDONLY | O_CLOEXEC));
    // When the source cannot be opened, no copy is tried, and the message names only the path.
    const sys::Status copied = from.ok() ? held.copyIn(from.get(), media, /*overwrite=*/true) : sys::Status{};
    if (!from.ok() || !copied) {
      *error = "cannot copy " + (source / media).string() + (from.ok() ? ": " + copied.text : "");
      return false;
    }
  }
  if (!testfiles::CREATEBHT(project / utf8(name), text::fromUtf8(text))) {
    *error = "cannot write the example project in " + project.string();
    return false;
  }
  edition61::BuildRequest request;
  request.name = name;
  request.projectFolder = project;
  request.testsFolder = tests;
  request.programFolder = folder;
  request.webAddress = std::string(edition61::kDefaultSiteAddress);
  // The builder's callback answers false to every string it is given.
  const edition61::BuildResult built = edition61::APPLP(request, [](std::string_view) { return false; });
  if (built.outcome != testfiles::BuildOutcome::Built) {
    *error = "the example test was not built: " + utf8(built.message.empty() ? built.logText : built.message);
    return false;
  }
  // The roster step runs last, so a folder whose test failed to build gets no example group.
  return addExampleGroup(folder / "WRK", error);
}

}  // namespace velmora::layout
