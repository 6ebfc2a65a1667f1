#include "core/frame/ui/module_failures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/paths.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

// A module the loader refuses, in a folder named in Russian: the message
// names the file and tells the loader's own words, all in the program's
// code page.
TEST(ModuleFailures, TheLoadersTextIsToldInTheProgramsCodePage) {
  std::string t = (fs::temp_directory_path() / "velmora-module-text-XXXXXX").string();
  const fs::path top = ::mkdtemp(t.data());
  const std::string folderText = std::string("Модули программы"_w);
  const fs::path folder = top / sys::diskName(folderText);
  fs::create_directory(folder);
  const std::string path = (folder / "velmora_web_engine.so").string();
  std::ofstream(path) << "not a shared object";
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

  const sys::ModuleEntry e = sys::loadModuleFile(path, "velmoraMakeEngine");
  ASSERT_EQ(e.fault, sys::ModuleFault::Load) << e.error;
  const std::string text = frame::moduleFailureText(e);
  const std::vector<std::string> said = lines(text);
  ASSERT_EQ(said.size(), 4u) << text;
  EXPECT_EQ(said[0], "Модуль программы не загружен:"_w);
  EXPECT_EQ(said[1], sys::programName(path));
  EXPECT_EQ(said[2], "загрузчик его не принял"_w);
  // The loader's own words, naming the file by its path as the line above.
  EXPECT_TRUE(said[3].starts_with(sys::programName(path) + ": ")) << said[3];
  EXPECT_GT(said[3].size(), said[1].size() + 2) << said[3];
  EXPECT_EQ(text.find(sys::diskName(folderText)), std::string::npos) << "UTF-8 bytes in the message";
  fs::remove_all(top);
}

}  // namespace
