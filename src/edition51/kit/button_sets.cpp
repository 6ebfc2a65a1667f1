/*
 * Builds the two button tables and keeps the one in force in a function-local static, so each
 * accessor below reads or replaces that single table. A lookup joins window and control names,
 * takes the first listed button whose name starts with that key, then finds the style row carrying
 * its number, falling back to the table's first row. useStartSet and useEditorSet rebuild a whole
 * set, so a change made by markTestRunning lasts only until the next set is put in place.
 */
#include "edition51/kit/button_sets.h"

namespace velmora::edition51::kit {

using common::ButtonStyle;
using common::Colour;

namespace {

constexpr Colour kWhite{255, 255, 255}, kBlack{0, 0, 0};
constexpr Colour kRed{255, 0, 0}, kPink{255, 128, 128};
constexpr Colour kEditorBlue{130, 170, 230};
// References into ACLR, so both sets follow the theme colours of colours.h.
constexpr const Colour& LIGHT = ACLR[0];
constexpr const Colour& MEDIUM = ACLR[1];
constexpr const Colour& DARK = ACLR[2];

// The close buttons' style, the same in both sets: white, pink while hovered,
// red text, its border kind 0 (none).
constexpr ButtonStyle kCloseStyle{3, 1, kWhite, kWhite, kPink, kPink, kRed, kRed, 0, DARK, kRed};

// Built on the first call, so the start set is in force before any useStartSet or useEditorSet
// call.
ButtonTable& current() {
  static ButtonTable table = startSet();
  return table;
}

}  // namespace

ButtonStyle greenStartStyle() {
  return {1, 4, {128, 196, 128}, {196, 220, 196}, {164, 196, 164}, kWhite, kBlack, kBlack, 1, {196, 220, 196},
          {196, 220, 196}};
}

ButtonStyle redStartStyle() {
  return {1, 4, kPink, {255, 196, 196}, {255, 164, 164}, kWhite, kBlack, kBlack, 1, kPink, kPink};
}

ButtonTable startSet() {
  return {
      .styles = {{0, 2, DARK, {155, 184, 236}, DARK, LIGHT, kBlack, kBlack, 1, DARK, DARK},
                 greenStartStyle(),
                 {2, 2, CLRBTIT, CLRBTIT, CLRBTIT, CLRBTIT, {110, 150, 210}, MEDIUM, 0, kWhite, kWhite},
                 kCloseStyle},
      .buttons = {{"WinSplbtnWWW", 2, ""}, {"WinTestStart", 1, ""}, {"WinTestWinClose", 3, "WC"}},
  };
}

ButtonTable editorSet() {
  ButtonTable t{
      .styles = {{0, 2, kEditorBlue, MEDIUM, kEditorBlue, kWhite, kBlack, kBlack, 1, DARK, DARK},
                 {1, 4, kEditorBlue, LIGHT, kEditorBlue, kWhite, kBlack, DARK, 0, kWhite, kWhite},
                 {2, 2, MEDIUM, MEDIUM, MEDIUM, MEDIUM, kBlack, DARK, 0, {128, 128, 128}, DARK},
                 kCloseStyle},
      .buttons = {{"WinGenWinClose", 3, "WC"}, {"WinMerButMer", 2, "RIGHT2"}},
  };
  // The tool bar buttons show their own picture while hovered too.
  const char* tools[] = {"NEW32", "OPEN32", "DEL32", "COPY32", "MERGE32", "CONVERT32", "CREATE32", "HELP"};
  // Adds WinGentbar1 to WinGentbar8, each on style 1 with its tool picture as hover picture; the
  // count matches the eight names in tools.
  for (int i = 0; i < 8; ++i) t.buttons.push_back({"WinGentbar" + std::to_string(i + 1), 1, tools[i]});
  return t;
}

const ListedButton* listedButton(const ButtonTable& table, std::string_view window, std::string_view control) {
  const std::string key = std::string(window) + std::string(control);
  // With both names empty every button name would match the empty prefix, so an empty key matches
  // nothing.
  if (key.empty()) return nullptr;
  for (const ListedButton& b : table.buttons)
    if (b.name.starts_with(key)) return &b;
  return nullptr;
}

const ButtonStyle& buttonStyle(const ButtonTable& table, std::string_view window, std::string_view control) {
  // The first row with the listed number wins; an unlisted button, or one whose number has no row,
  // gets styles.front(), which needs a non-empty table.
  if (const ListedButton* b = listedButton(table, window, control))
    for (const ButtonStyle& s : table.styles)
      if (s.number == b->style) return s;
  return table.styles.front();
}

std::string buttonPicture(const ButtonTable& table, std::string_view window, std::string_view control,
                          std::string_view ownPicture, bool hovered) {
  const ListedButton* b = listedButton(table, window, control);
  // A listed button with an empty hoverPicture therefore shows no picture while hovered rather
  // than its own.
  if (b && hovered) return b->hoverPicture;
  return std::string(ownPicture);
}

std::string buttonCargo(std::string_view window, std::string_view control) {
  const ListedButton* b = listedButton(currentButtons(), window, control);
  if (!b) return "";
  // For example "WinTestWinClose" (style 3, hover "WC") gives "3,WC" and "WinTestStart" (style 1,
  // no hover picture) gives "1".
  std::string cargo = std::to_string(b->style);
  if (!b->hoverPicture.empty()) cargo += "," + b->hoverPicture;
  return cargo;
}

const ButtonTable& currentButtons() { return current(); }
void useStartSet() { current() = startSet(); }
void useEditorSet() { current() = editorSet(); }

void markTestRunning(bool running) {
  for (ButtonStyle& s : current().styles)
    if (s.number == 1) {
      // Only the first row numbered 1 in the table in force is replaced; useStartSet later
      // rebuilds the start set with the green style.
      s = running ? redStartStyle() : greenStartStyle();
      return;
    }
}

}  // namespace velmora::edition51::kit
