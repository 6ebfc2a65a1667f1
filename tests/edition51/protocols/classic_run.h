// A finished run of the classic edition for the protocol tests: the run, the
// test content its question pages come from, the settings line and texts.
#pragma once
#include <fstream>
#include <string>

#include "edition51/frame/settings_line.h"
#include "edition51/frame/text_tables.h"
#include "edition51/protocols/protocol.h"
#include "platform/sys/files.h"
#include "core/results/fixtures.h"

struct ClassicRun {
  velmora::results::TestRun run = sampleRun(3);
  std::string content;
  bool foreign = false;
  velmora::edition51::SettingsLine settings;
  velmora::edition51::InterfaceTexts texts = velmora::edition51::builtInTexts();

  ClassicRun() {
    settings.testing = {3, 2, 1, 1, 2, 0, 0, 0, 0};
    settings.protocol = {1, 1, 1, 1, 0};
    for (const velmora::results::QuestionRow& q : run.questions) {
      const std::string marker = "[QUE" + std::to_string(q.num) + "]";
      content += marker + "<span class=\"fnt1\">Page " + std::to_string(q.num) + "</span>" + marker + "\r\n";
    }
  }

  velmora::edition51::ProtocolRun in() const { return {run, content, foreign, settings, texts}; }
};

inline void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& file) {
  std::string bytes;
  return velmora::sys::disk::readWholeFile(file.string(), 1 << 26, bytes) ? bytes : "<unreadable>";
}
