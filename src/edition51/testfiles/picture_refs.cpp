#include "edition51/testfiles/picture_refs.h"

#include <algorithm>

#include "edition51/frame/image_size.h"
#include "edition51/testfiles/project_tags.h"
#include "platform/sys/files.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/testfiles/media_folder.h"

namespace velmora::edition51 {

namespace {

// The parts of one reference's image tag.
struct Reference {
  std::string name, align, size;
};

// The whole part of a share of a pixel count, kept within range.
long long scaled(int pixels, double percent) {
  const double v = std::max(pixels, 0) * percent / 100.0;
  if (!(v >= 0)) return 0;  // an endless percentage of 0 pixels
  return static_cast<long long>(std::min(v, 1e15));
}

Reference parse(std::string_view between, PictureRefs& refs) {
  const std::string plain = text::trim(testfiles::removeMarkup(text::replaceAll(between, "\r\n", "")));
  Reference r;
  double percent = 0;
  for (const std::string& token : text::tokens(plain, ":")) {
    const std::string piece = text::upper(text::trim(token));
    if (piece.find('.') != std::string::npos) r.name = piece;
    else if (piece.starts_with('R')) r.align = "align=\"right\"";
    else if (piece.starts_with('L')) r.align = "align=\"left\"";
    else if (piece.starts_with('C')) r.align = "align=\"center\"";
    else if (const double p = text::toNumber(piece); p > 0) percent = p;
  }
  if (percent > 0) {
    const sys::PictureSize px = refs.sizeOf ? refs.sizeOf(r.name) : mediaPictureSize(refs.mediaFolder, r.name);
    r.size = " height=" + std::to_string(scaled(px.height, percent)) +
             " width=" + std::to_string(scaled(px.width, percent));
  }
  return r;
}

}  // namespace

std::string pictureAddress(std::string_view mediaFolder) { return "file:\\\\" + std::string(mediaFolder); }

sys::PictureSize mediaPictureSize(const std::string& mediaFolder, std::string_view name) {
  if (!sys::isPlainName(name)) return {-1, -1};
  // Only a file that stands in the media folder: no link is followed.
  const testfiles::MediaFolder media = testfiles::openMediaFolder(mediaFolder);
  const testfiles::MediaFileLookup found = testfiles::findMediaFile(media, name);
  return found.path ? pictureFileSize(*found.path) : sys::PictureSize{-1, -1};
}

std::string pictureRefsToImageTags(std::string_view html, PictureRefs& refs) {
  std::string out(html);
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = out.find('~', from);
    if (open == std::string::npos) break;
    const std::size_t close = out.find('~', open + 1);
    if (close == std::string::npos) break;
    const std::string reference = out.substr(open, close + 1 - open);
    const Reference r = parse(std::string_view(reference).substr(1, reference.size() - 2), refs);
    // A reference without a file name names no picture to pack.
    if (refs.names && !r.name.empty() &&
        std::none_of(refs.names->begin(), refs.names->end(),
                     [&r](const std::string& n) { return text::prefixEquals(n, r.name); }))
      refs.names->push_back(r.name);
    const std::string tag = "<img hspace=5 " + r.align + " " + r.size + " src=\"" +
                            pictureAddress(refs.mediaFolder) + r.name + "\">";
    // Text before the reference holds no "~" outside earlier image tags.
    out = out.substr(0, open) + text::replaceAll(std::string_view(out).substr(open), reference, tag);
    from = open + tag.size();
  }
  return out;
}

std::string QUEPICT(std::string_view html, PictureRefs& refs) { return pictureRefsToImageTags(html, refs); }

}  // namespace velmora::edition51
