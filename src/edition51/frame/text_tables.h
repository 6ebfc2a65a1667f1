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

#include "platform/sys/status.h"

namespace velmora::edition51 {

// A language file that is there but cannot be taken (a failed system call
// carries sys::SysCode::Failed instead).
enum class LanguageFileCode : int {
  Unfit = -431,
};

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

// Named entries of each table. The number of each is its place in the table
// (from 1), the `number` of its line in a language file.
enum class ButtonText : std::size_t {
  Yes = 1, No = 2, Continue = 3, Cancel = 4, Save = 5, Add = 6, Delete = 7, Open = 8, Create = 9,
  Copy = 10, New = 11, Help = 12, Wrap = 13,
};
enum class NounText : std::size_t {
  Topic = 1, File = 2, Question = 3, Text = 4, Number = 5, Date = 6, Time = 7, Test = 8, Plan = 9,
  Hint = 10, Sound = 11, Image = 12, Missing = 13, QuestionNumber = 14, AnswerType = 15, Section = 16,
  Points = 17, Percent = 18, Size = 19,
};
enum class StartText : std::size_t {
  Title = 1, Testing = 2, TestEditor = 3, Exit = 4, NoSettingsFile = 5, WorkStopped = 6, SettingsDamaged = 7,
  PasswordLogin = 8, Password = 9, WrongPassword = 10, AccessDenied = 11,
};
enum class SettingsText : std::size_t {
  WindowTitle = 1, TestingBox = 2, QuestionOrder = 3, OrderAsInTest = 4, ShuffleNumberedInOrder = 5,
  ShuffleNumberedAsInTest = 6, ListAtRandom = 7, AnsweredMarking = 8, NoMarking = 9, AnsweredQuestion = 10,
  RightWrong = 11, MarkingTip = 12, QuestionChoice = 13, AllQuestions = 14, ChooseByHand = 15,
  ChooseAtRandom = 16, TimeLimit = 17, AutoNextQuestion = 18, AttemptCount = 19, AttemptCountTip = 20,
  AllowHint = 21, ShowStatistics = 22, ChooseSections = 23, ProtocolBox = 24, Template = 25,
  SingleProtocol = 26, ListProtocol = 27, ReadOnlyProtocol = 28, MoreBox = 30, AccessPassword = 31,
  EnterPassword = 32, ConfirmPassword = 33, WriteToDatabase = 34, WindowSize = 35, DesktopShortcut = 36,
  ScreenSize = 37, ScopeNote = 40,
};
enum class TestingText : std::size_t {
  FullName = 1, StartTest = 2, StopTest = 3, Group = 4, Disabled = 5, Questions = 6, Wrong = 7, Right = 8,
  Left = 9, Statistics = 10, More = 11, PlanMarker = 12, ChooseSections = 13, AnswerReady = 14,
  AttemptsLeft = 17, EnterAnswer = 18,
};
enum class TestingMsg : std::size_t {
  NotFinished = 1, NoSectionChosen = 2, NoTestChosen = 3, AttemptsUsed = 5, NoAnswerTyped = 6,
  NoAnswerChosen = 7, AllAnswered = 8, TimeIsUp = 9, StopQuestion = 10, TestingDone = 11, TableBusy = 12,
  PlanTooWide = 13,
};
enum class ProtocolText : std::size_t {
  OrderAsInTest = 1, ShuffledNumberedInOrder = 2, ShuffledNumberedAsInTest = 3, NoMarking = 4,
  AnsweredQuestion = 5, RightWrong = 6, TemplateNotFound = 7, On = 8, Off = 9, NotAProtocol = 10,
};
enum class GeneratorText : std::size_t {
  NewProject = 2, OpenProject = 3, DeleteProject = 4, CopyProject = 5, MergeTests = 6, ConvertTest = 7,
  GenerateTest = 8, TestName = 9, QuestionCount = 10, Total = 11, Choose = 12, Grading = 13,
  QuestionSeparator = 14, ProjectFile = 15, ObjectView = 17, TestSections = 18, TestDescription = 19,
  SectionCount = 20,
};
enum class GeneratorMsg : std::size_t {
  AlreadyGenerated = 2, NoFileName = 3, NoTestName = 4, AlreadyExists = 5, FileHeaderError = 6,
  NoQuestion = 8, NoAnswerInfo = 11, AnswerMismatch = 12, BadAnswerFormat = 13, NoRightAnswer = 14,
  FileMissing = 15, QuestionShape = 16,
};
enum class EditorMenuText : std::size_t {
  Save = 1, Font = 2, FontSize = 3, Bold = 4, Italic = 5, Underline = 6, Strikeout = 7, FontColour = 8,
  Zoom = 9, Copy = 10, Paste = 11, Cut = 12, Clear = 13, Undo = 14, Redo = 15, Find = 16,
  InsertQuestion = 18, InsertImage = 19, InsertSound = 20, InsertHint = 21, InsertPlan = 22,
  SymbolPalette = 23, SymbolUp = 24, SymbolDown = 25, SymbolCentre = 26,
};
enum class EditorText : std::size_t {
  ProjectEditor = 1, SaveChanges = 2, FontNotChangeable = 3, Search = 5, SearchFor = 6, Options = 7,
  MatchCase = 8, WholeWords = 9, Direction = 10, Find = 11, Up = 12, Down = 13, NotFound = 14,
  ChooseOption = 16, TypeLine = 17, TypeNumber = 18, TypeDate = 19, SetOrder = 20, SetMatch = 21,
  SetPosition = 22, RightAnswerZone = 24, PlanAndChoice = 25, PlanOnly = 26, EndUnchanged = 27,
  NotInsideQuestion = 29, OnlyOnFreeLine = 30, OutsideQuestion = 31, ObjectExists = 34, PlanTooLarge = 36,
  PlanTooSmall = 37, Parameters = 38, Placement = 39, Unchanged = 40, Left = 41, Right = 42, Centre = 43,
};

// One named entry of any table: its table and its place there.
struct TextId {
  TextTable table;
  std::size_t index;
  constexpr TextId(ButtonText id) : table(TextTable::Buttons), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(NounText id) : table(TextTable::Nouns), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(StartText id) : table(TextTable::Start), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(SettingsText id) : table(TextTable::Settings), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(TestingText id) : table(TextTable::Testing), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(TestingMsg id) : table(TextTable::TestingMsg), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(ProtocolText id) : table(TextTable::Protocol), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(GeneratorText id) : table(TextTable::Generator), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(GeneratorMsg id) : table(TextTable::GeneratorMsg), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(EditorMenuText id) : table(TextTable::EditorMenu), index(static_cast<std::size_t>(id)) {}
  constexpr TextId(EditorText id) : table(TextTable::Editor), index(static_cast<std::size_t>(id)) {}
};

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
  const std::string& at(TextId id) const { return at(id.table, id.index); }
};

// The built-in Russian texts.
InterfaceTexts builtInTexts();

// A language file: "NAME=value" settings and "[TABLE]" sections of
// `number="text"` entries (see the README), read into `out`. A failure, with
// the reason as its text, when a table or an entry is missing or a line
// cannot be read.
sys::Status parseLanguageFile(std::string_view bytes, InterfaceTexts& out);
// The same, nullopt on failure.
std::optional<InterfaceTexts> parseLanguageFile(std::string_view bytes);

// The language file holding `texts`, as parseLanguageFile reads it.
std::string formatLanguageFile(const InterfaceTexts& texts);

// The texts for a program folder into `out`: its "Velmora.lng" when there is
// one that reads whole, else the built-in texts. The status tells why a
// language file that is there was not taken (success when none was there or
// it was taken).
sys::Status loadInterfaceTexts(const std::string& programFolder, InterfaceTexts& out);
// The same, without the reason.
InterfaceTexts loadInterfaceTexts(const std::string& programFolder);
// INITLANG: takes the interface texts from the language file or the built-in ones.
InterfaceTexts INITLANG(const std::string& programFolder);

}  // namespace velmora::edition51
