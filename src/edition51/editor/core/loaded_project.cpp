/*
 * Turns a loaded project into what the classic editor window shows. Loading wraps the project as
 * an EditorProject and converts only its DESCR block from RTF to HTML. That conversion collects
 * the description's styles into a style block and its picture names into the project.
 * previewQuestion converts one question row the same way, only when it is asked for. Both kinds of
 * page are wrapped in the classic head, body and end pieces, and pictures are addressed as files
 * of the project's media folder.
 */
#include "edition51/editor/core/loaded_project.h"

#include "edition51/frame/core_texts.h"
#include "edition51/frame/page_blocks.h"
#include "edition51/testfiles/picture_refs.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "core/frame/html_blocks.h"
#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition51::editor {

namespace {

std::string hintWord(const InterfaceTexts& texts) {
  // With the built-in texts the hint word stays empty, so the conversion gets no caption from the
  // tables.
  return texts.builtIn ? std::string() : texts.at(NounText::Hint);
}

// The picture references of a preview: the pictures named as the built test
// names them, each shown from the file of the media folder found without
// regard to case, by a real file address.
PictureRefs previewPictures(const std::string& mediaFolder, std::vector<std::string>* names) {
  // The lambda copies mediaFolder, so the address callback stays usable after the caller's string
  // is gone.
  return {mediaFolder, names, {}, [mediaFolder](std::string_view name) { return mediaFileUrl(mediaFolder, name); }};
}

// A preview page of the classic page pieces, as the testing window shows it.
std::string classicPage(std::string_view styleBlock, std::string_view html) {
  // The style block goes before the body piece, and the converted HTML goes between the body and
  // end pieces.
  return std::string(frame::CHTMLHEAD) + std::string(styleBlock) + std::string(kClassicHtmlBody) + std::string(html) +
         std::string(kClassicHtmlEnd);
}

}  // namespace

std::string EditorProject::gradingLabel(const InterfaceTexts& texts) const {
  std::string label = texts.at(GeneratorText::Grading);
  // With no grading entries the label stays bare. Otherwise the first entry is the mode: "BALL"
  // picks the points word, and anything else picks the percent word.
  if (grading.empty()) return label;
  const bool points = grading.front() == "BALL";
  return label + " (" + texts.at(points ? NounText::Points : NounText::Percent) + ")";
}

std::string EditorProject::gradingEntries() const {
  std::string out;
  // Entry 0 is the mode, so output starts at entry 1. For example, {"BALL", "5:90", "4:75"} gives
  // "5:90\r\n4:75".
  for (std::size_t i = 1; i < grading.size(); ++i) {
    if (i > 1) out += "\r\n";
    out += grading[i];
  }
  return out;
}

namespace {

// The loaded project with its description converted, naming the
// description's pictures.
EditorProject withDescription(LoadedProject loaded, const InterfaceTexts& texts,
                              const ConversionProgress* progress = nullptr) {
  EditorProject p;
  // The base part is moved in whole, keeping every loaded field; the added fields are filled after
  // it.
  static_cast<LoadedProject&>(p) = std::move(loaded);
  std::vector<std::string> styles;
  PictureRefs refs = previewPictures(p.mediaFolder, &p.pictures);
  HtmlConversion conversion{&styles, hintWord(texts), &refs, progress};
  // kRtfAsIs keeps the block's RTF unconverted. The appended " \par}" ends the last paragraph and
  // supplies the closing brace for the converter.
  const std::string description = textBetweenBracketTags("DESCR", p.text, kRtfAsIs);
  p.descriptionHtml = rtfToHtml(p.headRead, description + " \\par}", conversion);
  p.styleBlock = htmlStyleBlock(styles);
  return p;
}

}  // namespace

EditorProject loadEditorProject(const std::string& projectFile, const InterfaceTexts& texts,
                                const ConversionProgress* progress) {
  return withDescription(loadProject(projectFile, texts), texts, progress);
}

EditorProject editorProjectFromBytes(const std::string& projectFile, std::string_view bytes,
                                     const InterfaceTexts& texts) {
  // No progress is passed for bytes that are already in memory.
  return withDescription(projectFromBytes(projectFile, bytes, texts), texts);
}

std::string descriptionPage(const EditorProject& project) {
  return classicPage(project.styleBlock, project.descriptionHtml);
}

QuestionPreview previewQuestion(const EditorProject& project, const QuestionRow& row, const InterfaceTexts& texts,
                                const ConversionProgress* progress) {
  std::vector<std::string> styles, pictures;
  PictureRefs refs = previewPictures(project.mediaFolder, &pictures);
  HtmlConversion conversion{&styles, hintWord(texts), &refs, progress};
  // The row gets only a closing " }", with no paragraph end added, unlike the description.
  const std::string html = rtfToHtml(project.headRead, row.rtf + " }", conversion);
  QuestionPreview out;
  // The [WAVE] and [PLAN] names are read from the converted HTML before withoutMediaBlocks drops
  // those blocks from the body.
  out.sound = contentBetweenTags("[WAVE]", html, testfiles::kPlainText);
  out.plan = contentBetweenTags("[PLAN]", html, testfiles::kPlainText);
  std::string body = testfiles::withoutMediaBlocks(html);
  // A hint button is added only when the converted question contains the divhint marker.
  if (body.find("divhint") != std::string::npos) body += "\r\n" + frame::hintButtonHtml(ClassicCoreTexts(texts));
  out.page = classicPage(htmlStyleBlock(styles), body);
  return out;
}

}  // namespace velmora::edition51::editor
