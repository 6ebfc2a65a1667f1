// The classic edition's protocols of a finished run, filled from the shared
// templates of the documents folder: the individual protocol
// (DOCUM/STD/<person>_<k>.rtf) and the list protocol of the test
// (DOCUM/TST/<test>_<n>.rtf), to which every run adds its whole filled
// template after a title block written when the file is made.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/settings_line.h"
#include "edition51/frame/text_tables.h"
#include "core/results/protocol.h"
#include "core/results/test_run.h"

namespace velmora::edition51 {

// What the protocols read of a finished run besides the run itself.
struct ProtocolRun {
  const results::TestRun& run;    // its settings are taken from `settings`
  std::string_view testContent;   // the running test's content (TEXTTEST)
  bool foreignTest = false;       // the test was made by another program (LEXETEST)
  const SettingsLine& settings;   // the testing group and the protocol group
  const InterfaceTexts& texts;
  bool htmlEditorTest = false;    // the test was built by the HTML editor: its pages are HTML
};

enum class ProtocolKind { Individual, List };  // "STD", "TST"

// Writes one protocol from template number `templateNumber` (decimal text).
// Both protocol folders are made when missing. The result names the file
// written, or carries the message to show (windows-1251): a missing
// template, a folder or file that could not be written, a list protocol
// held by another station.
results::ProtocolResult writeClassicProtocol(const results::ProtocolPlace& place, const ProtocolRun& run,
                                             std::string_view templateNumber, std::string_view grade, int points,
                                             ProtocolKind kind);
// PROTOCOL: writes one protocol of a finished run.
results::ProtocolResult PROTOCOL(const results::ProtocolPlace& place, const ProtocolRun& run,
                                 std::string_view templateNumber, std::string_view grade, int points,
                                 ProtocolKind kind);

// The protocols the settings ask for at the end of a run, in order:
// the individual one when it is switched on, then the list one.
std::vector<results::ProtocolResult> protocolsAtEnd(const results::ProtocolPlace& place, const ProtocolRun& run,
                                                    std::string_view grade, int points);

}  // namespace velmora::edition51
