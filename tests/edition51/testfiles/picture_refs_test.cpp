/*
 * Tests how QUEPICT turns "~name:align:size~" picture references in converted HTML into <img>
 * tags. A PictureRefs carries the media folder, a list that collects picture names, and a size
 * look-up. stubRefs supplies a look-up that knows only PLAN.GIF, so most cases need no files; one
 * test reads real files through mediaPictureSize instead. The last test shows RTFTOHTML doing the
 * same step when HtmlConversion::pictures is set, and leaving references as text when it is null.
 */
#include "edition51/testfiles/picture_refs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../../platform/sys/temp_folder.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "platform/text/cp1251.h"

using namespace velmora::edition51;
using velmora::sys::PictureSize;

namespace {

// A plan picture of 200 x 100 pixels; other names can't be read.
PictureRefs stubRefs(std::vector<std::string>* names) {
  PictureRefs refs;
  refs.mediaFolder = "/p/PROJECT/T/";
  refs.names = names;
  // The look-up receives the upper-cased name, so "plan.gif" in a reference matches. The -1 x -1
  // answer for any other name comes out in the tag as height=0 width=0.
  refs.sizeOf = [](std::string_view name) { return name == "PLAN.GIF" ? PictureSize{200, 100} : PictureSize{-1, -1}; };
  return refs;
}

// This is what follows the size in an expected tag, starting with a blank; tags without a size
// already end in blanks, so those cases drop the blank with substr(1).
const std::string kSrc = " src=\"file:\\\\/p/PROJECT/T/";

struct RefCase {
  const char* name;
  std::string html, converted;
};

TEST(PictureRefs, ReferencesBecomeImageTags) {
  // A number is a percentage of the picture's size: on the 200 x 100 plan, 50 gives height=50
  // width=100 and 25 gives 25 x 50. A size of 0, or no size, writes no height or width.
  const RefCase cases[] = {
      {"alignment and half the size", "a ~plan.gif:R:50~ b",
       "a <img hspace=5 align=\"right\"  height=50 width=100" + kSrc + "PLAN.GIF\"> b"},
      {"the name alone leaves three blanks", "~plan.gif~", "<img hspace=5   " + kSrc.substr(1) + "PLAN.GIF\">"},
      {"the editor's blanks, pieces in any order", "~ 25 : c : plan.gif ~",
       "<img hspace=5 align=\"center\"  height=25 width=50" + kSrc + "PLAN.GIF\">"},
      {"a lower-case letter, a run of colons", "~plan.gif::l~", "<img hspace=5 align=\"left\" " + kSrc + "PLAN.GIF\">"},
      {"mark-up and line ends inside", "~</span><span class=\"fnt2\">pl\r\nan.gif:0~",
       "<img hspace=5   " + kSrc.substr(1) + "PLAN.GIF\">"},
      {"an unreadable picture sizes 0 x 0", "~x.png:200~", "<img hspace=5   height=0 width=0" + kSrc + "X.PNG\">"},
      {"every copy of a reference", "~plan.gif~ and ~plan.gif~",
       "<img hspace=5   " + kSrc.substr(1) + "PLAN.GIF\"> and <img hspace=5   " + kSrc.substr(1) + "PLAN.GIF\">"},
      {"a lone tilde stays", "about ~5 units", "about ~5 units"},
  };
  for (const RefCase& c : cases) {
    std::vector<std::string> names;
    PictureRefs refs = stubRefs(&names);
    EXPECT_EQ(QUEPICT(c.html, refs), c.converted) << c.name;
  }
}

// Many references, each picture met many times, in one long text: every
// copy becomes its tag, and a copy that begins at the "~" closing other
// text is one too.
TEST(PictureRefs, EveryCopyOfManyReferencesInALongText) {
  const auto tag = [](const std::string& name, const std::string& align) {
    return "<img hspace=5 " + align + " " + kSrc + name + "\">";
  };
  std::string html, converted;
  // Taking 600 questions over 40 names means each name appears in 15 questions and is met 30
  // times, once with blanks around its pieces and an R alignment.
  for (int q = 0; q < 600; ++q) {
    const std::string name = "p" + std::to_string(q % 40) + ".gif";
    html += "<p>question " + std::to_string(q) + " ~ " + name + " : R ~ and ~" + name + "~</p>\r\n";
    converted += "<p>question " + std::to_string(q) + " " + tag(velmora::text::upper(name), "align=\"right\"") + " and " +
                 tag(velmora::text::upper(name), "") + "</p>\r\n";
  }
  const RefCase cases[] = {
      {"a long text", html, converted},
      {"a copy after a lone tilde", "~a.gif~ ~x~a.gif~", tag("A.GIF", "") + " ~x" + tag("A.GIF", "")},
      {"a reference that begins another", "~a.gif~ ~a.gif:R~ ~a.gif~",
       tag("A.GIF", "") + " " + tag("A.GIF", "align=\"right\"") + " " + tag("A.GIF", "")},
  };
  for (const RefCase& c : cases) {
    std::vector<std::string> names;
    PictureRefs refs = stubRefs(&names);
    EXPECT_EQ(QUEPICT(c.html, refs), c.converted) << c.name;
  }
}

TEST(PictureRefs, EachPictureIsListedOnceInOrderOfFirstUse) {
  std::vector<std::string> names;
  PictureRefs refs = stubRefs(&names);
  // Names are listed upper-cased, so b.gif and B.GIF count as one, and the list keeps growing
  // across calls that share the same refs.
  QUEPICT("~b.gif~ ~a.png:50~ ~B.GIF:R~", refs);
  QUEPICT("~a.png~ ~c.jpg~ ~a.pn~ ~no name~", refs);  // "A.PN" begins a listed name
  EXPECT_EQ(names, (std::vector<std::string>{"B.GIF", "A.PNG", "C.JPG"}));
}

TEST(PictureRefs, SizesComeFromTheMediaFolderWithoutRegardToCase) {
  velmora::testutil::TempFolder t;
  // Writes a value low byte first, as the GIF header stores width and then height after its
  // six-byte signature; the file is read back as 40 x 20.
  const auto le16 = [](int v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  std::ofstream(t / "plan.gif", std::ios::binary) << "GIF89a" + le16(40) + le16(20) + std::string(3, '\0');
  std::ofstream(t / "text.gif") << "not a picture";
  const std::string folder = t.path() + "/";
  EXPECT_EQ(mediaPictureSize(folder, "PLAN.GIF"), (PictureSize{40, 20}));
  EXPECT_EQ(mediaPictureSize(folder, "TEXT.GIF"), (PictureSize{-1, -1}));
  EXPECT_EQ(mediaPictureSize(folder, "MISSING.GIF"), (PictureSize{-1, -1}));
  EXPECT_EQ(mediaPictureSize(t.path() + "/sub/", "../PLAN.GIF"), (PictureSize{-1, -1}));  // stays in the folder

  PictureRefs refs;
  refs.mediaFolder = folder;
  // This refs has no size look-up of its own, yet the tag gets the file's 40 x 20 halved to
  // width=20 height=10.
  EXPECT_EQ(QUEPICT("~plan.gif:50~", refs),
            "<img hspace=5   height=10 width=20 src=\"file:\\\\" + folder + "PLAN.GIF\">");
}

TEST(PictureRefs, TheConverterTurnsReferencesOfTheDocument) {
  std::vector<std::string> names, styles;
  PictureRefs refs = stubRefs(&names);
  HtmlConversion c;
  c.styles = &styles;
  c.pictures = &refs;
  // The bold codes inside the reference do not stop "R" from setting the alignment.
  const std::string html = RTFTOHTML("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 see ~plan.gif:\\b R\\b0 :50~ \\par}", c);
  EXPECT_NE(html.find("see <img hspace=5 align=\"right\"  height=50 width=100" + kSrc + "PLAN.GIF\"> "),
            std::string::npos)
      << html;
  EXPECT_EQ(names, std::vector<std::string>{"PLAN.GIF"});
  // With no PictureRefs the reference stays as plain text in the output.
  c.pictures = nullptr;
  EXPECT_NE(RTFTOHTML("{\\rtf1 ~plan.gif~ \\par}", c).find("~plan.gif~"), std::string::npos);
}

}  // namespace
