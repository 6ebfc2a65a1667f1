// The classic edition's interface texts: eleven tables of windows-1251
// texts, indexed from 1, that every window and message of the edition takes
// its words from. Built-in Russian texts, or a language file "Velmora.lng"
// in the program folder that replaces all eleven tables at once.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::classic {

enum class TextTable {
  Buttons,       // ALANGBUT
  Nouns,         // ALANGO
  Start,         // ALANGSTART
  Settings,      // ALANGNASTR
  Testing,       // ALANGTEST
  TestingMsg,    // ALANGTESTMSG
  Protocol,      // ALANGTESTPROT
  Generator,     // ALANGGEN
  GeneratorMsg,  // ALANGGENMSG
  EditorMenu,    // ALANGEDITMENU
  Editor,        // ALANGEDIT
};
inline constexpr std::size_t kTextTableCount = 11;

struct TextTableInfo {
  std::string_view name;  // the section name in a language file
  std::size_t size;       // entries every language must supply
};
const TextTableInfo& textTableInfo(TextTable table);

struct InterfaceTexts {
  std::array<std::vector<std::string>, kTextTableCount> tables;
  // The RTF font-charset word put in place of "fcharset0" when RTF is read.
  std::string charsetRtf = "fcharset204";
  // False when the texts came from a language file: the program then
  // selects no code page of its own for upper-casing and comparing.
  bool builtIn = true;

  // Entry `index` (from 1) of a table; the empty text outside the table.
  const std::string& at(TextTable table, std::size_t index) const;
};

// The built-in Russian texts.
InterfaceTexts builtInTexts();

// A language file: "NAME=value" settings and "[TABLE]" sections of
// `number="text"` entries (see the README). nullopt, with the reason in
// `problem`, when a table or an entry is missing or a line cannot be read.
std::optional<InterfaceTexts> parseLanguageFile(std::string_view bytes, std::string* problem = nullptr);

// The language file holding `texts`, as parseLanguageFile reads it.
std::string formatLanguageFile(const InterfaceTexts& texts);

// The texts for a program folder: its "Velmora.lng" when there is one that
// reads whole, else the built-in texts. `problem` tells why a language file
// that is there was not taken (empty when none was there or it was taken).
InterfaceTexts loadInterfaceTexts(const std::string& programFolder, std::string* problem = nullptr);
// INITLANG: takes the interface texts from the language file or the built-in ones.
InterfaceTexts INITLANG(const std::string& programFolder, std::string* problem = nullptr);

}  // namespace velmora::classic
