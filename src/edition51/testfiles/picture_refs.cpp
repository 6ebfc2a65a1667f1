#include "edition51/testfiles/picture_refs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "edition51/frame/image_size.h"
#include "edition51/testfiles/project_tags.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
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

// Lists the picture of a reference once and gives its image tag.
std::string imageTag(std::string_view reference, PictureRefs& refs) {
  const Reference r = parse(reference.substr(1, reference.size() - 2), refs);
  // A reference without a file name names no picture to pack.
  if (refs.names && !r.name.empty() &&
      std::none_of(refs.names->begin(), refs.names->end(),
                   [&r](const std::string& n) { return text::prefixEquals(n, r.name); }))
    refs.names->push_back(r.name);
  const std::string address = refs.addressOf ? refs.addressOf(r.name) : pictureAddress(refs.mediaFolder) + r.name;
  return "<img hspace=5 " + r.align + " " + r.size + " src=\"" + address + "\">";
}

constexpr std::string_view kTagStart = "<img hspace=5 ";

// The references turned one after the other, each in the whole rest of the
// text as it stands after the earlier ones: the rule itself, which also
// holds when an image tag holds a "~".
std::string tagsOneByOne(std::string_view html, PictureRefs& refs) {
  std::string out(html);
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = out.find('~', from);
    if (open == std::string::npos) break;
    const std::size_t close = out.find('~', open + 1);
    if (close == std::string::npos) break;
    const std::string reference = out.substr(open, close + 1 - open);
    const std::string tag = imageTag(reference, refs);
    // Text before the reference holds no "~" outside earlier image tags.
    out = out.substr(0, open) + text::replaceAll(std::string_view(out).substr(open), reference, tag);
    from = open + tag.size();
  }
  return out;
}

// The same in one walk over the "~" of the text, for tags that hold no
// "~": a reference and each later copy of it then lie between two "~" that
// follow each other in the text and no earlier reference took. nullopt
// when a reference would hold an image tag made before it.
std::optional<std::string> tagsInOneWalk(std::string_view html, PictureRefs& refs) {
  std::vector<std::size_t> at;  // where the text holds "~"
  for (std::size_t p = html.find('~'); p != std::string_view::npos; p = html.find('~', p + 1)) at.push_back(p);
  constexpr int kFree = -1, kClosing = -2;
  std::vector<int> taken(at.size(), kFree);  // the tag a reference opening here became, or kClosing
  std::vector<std::string> tags;
  const auto between = [&](std::size_t k) { return html.substr(at[k], at[k + 1] + 1 - at[k]); };
  std::size_t k = 0;
  for (;;) {
    while (k < at.size() && taken[k] != kFree) ++k;
    if (k + 1 >= at.size()) break;
    if (taken[k + 1] != kFree) {
      // the next free "~", if any, lies beyond a tag made already
      for (std::size_t j = k + 1; j < at.size(); ++j)
        if (taken[j] == kFree) return std::nullopt;
      break;
    }
    const std::string_view reference = between(k);
    if (reference.find(kTagStart) != std::string_view::npos) return std::nullopt;
    tags.push_back(imageTag(reference, refs));
    const int tag = static_cast<int>(tags.size() - 1);
    for (std::size_t j = k; j + 1 < at.size();) {
      if (taken[j] == kFree && taken[j + 1] == kFree && between(j) == reference) {
        taken[j] = tag;
        taken[j + 1] = kClosing;
        j += 2;
      } else {
        ++j;
      }
    }
    k += 2;
  }
  std::string out;
  out.reserve(html.size());
  std::size_t copied = 0;
  for (std::size_t j = 0; j < at.size(); ++j) {
    if (taken[j] < 0) continue;
    out.append(html.substr(copied, at[j] - copied));
    out.append(tags[static_cast<std::size_t>(taken[j])]);
    copied = at[j + 1] + 1;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace

std::string pictureAddress(std::string_view mediaFolder) { return "file:\\\\" + std::string(mediaFolder); }

std::string mediaFileUrl(const std::string& mediaFolder, std::string_view name) {
  // The file's name as the disk spells it, when the folder holds it.
  std::string diskFile = sys::diskName(name);
  if (sys::isPlainName(name)) {
    const testfiles::MediaFolder media = testfiles::openMediaFolder(mediaFolder);
    const std::optional<std::string> entry = media.ok() ? media.folder.findEntry(name) : std::nullopt;
    if (entry && media.folder.entryKind(*entry) == sys::PlainStep::Ok) diskFile = *entry;
  }
  std::string path = sys::diskName(mediaFolder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += diskFile;
  if (!path.starts_with('/')) path = std::filesystem::absolute(path).string();
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::string_view("/-._~").find(ch) != std::string_view::npos) {
      url += ch;
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

sys::PictureSize mediaPictureSize(const std::string& mediaFolder, std::string_view name) {
  if (!sys::isPlainName(name)) return {-1, -1};
  // Only a file that stands in the media folder: no link is followed.
  const testfiles::MediaFolder media = testfiles::openMediaFolder(mediaFolder);
  return mediaPictureSize(testfiles::findMediaFile(media, name));
}

sys::PictureSize mediaPictureSize(const testfiles::MediaFileLookup& found) {
  return found.path ? pictureFileSize(*found.path) : sys::PictureSize{-1, -1};
}

std::string pictureRefsToImageTags(std::string_view html, PictureRefs& refs) {
  // Turning each reference in the whole rest of the text would copy the
  // text once a picture; one walk gives the same text where it can.
  if (pictureAddress(refs.mediaFolder).find('~') == std::string::npos)
    if (std::optional<std::string> out = tagsInOneWalk(html, refs)) return std::move(*out);
  return tagsOneByOne(html, refs);
}

std::string QUEPICT(std::string_view html, PictureRefs& refs) { return pictureRefsToImageTags(html, refs); }

}  // namespace velmora::edition51
