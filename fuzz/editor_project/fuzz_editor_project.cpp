// A project file in the shared projects folder may hold anything: loading
// it into the editor window and previewing its questions must never fault,
// and the list never holds more questions than a project may have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "edition51/editor/core/loaded_project.h"
#include "edition51/editor/core/question_transfer.h"

using namespace velmora::edition51;
using namespace velmora::edition51::editor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const InterfaceTexts texts = builtInTexts();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const EditorProject p = editorProjectFromBytes("/p/P.rtf", input, texts);
  if (p.questionCount > kMostQuestions || p.questionCount != static_cast<int>(p.questions.size())) std::abort();
  for (int i = 0; i < p.questionCount; ++i)
    if (p.questions[static_cast<std::size_t>(i)].number != i + 1) std::abort();
  if (!p.questions.empty()) previewQuestion(p, p.questions.back(), texts);
  if (listedQuestionCount(input) < 0) std::abort();
  return 0;
}
