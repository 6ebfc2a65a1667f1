/*
 * Checks the container writer and its readers against exact bytes. A container is an
 * eight-character, right-aligned decimal length of the directory, then the directory of
 * "name#size^" items, then the comment and each entry's data back to back. In every case shown,
 * the directory's first item is the comment, named CMNT. CREATEARHFILE takes items that are either
 * file paths or in-memory items built by mem. The results are read back through the listing,
 * comment, entry and extraction calls and through ContainerReader. Damaged layouts, refused names,
 * decompression failures and failed writes are each checked for their status code and for leaving
 * nothing behind.
 */
#include "core/testfiles/container.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/bz/bz.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/temp_dir.h"

using namespace velmora;
using namespace velmora::testfiles;
using namespace velmora::text::literals;
using testsupport::listDir;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// An in-memory item: "~", the name padded to 19 characters, the data.
std::string mem(const std::string& name, const std::string& data) {
  // The fixed 19-character name field is how the writer tells name from data. A 19-character name,
  // as in the 100-byte case, leaves no padding at all, and a short item such as "~e" reads as name
  // "e" with no data.
  return "~" + text::padRight(name, 19) + data;
}

// Parses only the directory of the container at path and gives each item's name, byte offset and
// size, or no value when the layout is damaged.
std::optional<std::vector<ArhItem>> directoryOf(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  auto items = READDESCRARH(fd);
  ::close(fd);
  return items;
}

// One expected layout: the items and comment passed to the writer and the exact file bytes it must
// produce; what names the case in failure output.
struct LayoutCase {
  const char* what;
  std::vector<std::string> items;
  std::optional<std::string> comment;
  std::string bytes;
};

}  // namespace

TEST(Container, WritesTheLayoutByteForByte) {
  TempDir dir;
  // b.txt is a real file, so the first case mixes a file entry with an in-memory one; the file
  // entry is stored under its base name.
  writeFile(dir / "b.txt", "12345");
  // dir100 starts with the comment item "CMNT#1^" (7 bytes). The four items with 19-character
  // names and 9 data bytes add 22 bytes each, 88 in all, and "ab#0^" adds the last 5. That makes
  // the directory exactly 100 bytes, filling the length field as "     100".
  std::string dir100 = "CMNT#1^";
  std::vector<std::string> items100;
  std::string data100;
  for (int i = 1; i <= 4; ++i) {
    std::string name = "name_of_19_chars_0" + std::to_string(i);
    items100.push_back(mem(name, "123456789"));
    dir100 += name + "#9^";
    data100 += "123456789";
  }
  items100.push_back(mem("ab", ""));
  dir100 += "ab#0^";
  ASSERT_EQ(dir100.size(), 100u);

  // In the first case the directory "CMNT#5^a#3^b.txt#5^" is 7 + 4 + 8 = 19 bytes, followed by
  // "Title" and then the entries' data in list order. With no comment the writer stores a single
  // blank, so the comment's size is 1.
  const std::vector<LayoutCase> cases = {
      {"memory and file entries", {mem("a", "xyz"), dir / "b.txt"}, "Title",
       "      19CMNT#5^a#3^b.txt#5^Titlexyz12345"},
      {"no comment gives one blank", {"~e"}, std::nullopt, "      11CMNT#1^e#0^ "},
      {"empty list", {}, "c", "       7CMNT#1^c"},
      {"duplicate names are both stored", {mem("d", "1"), mem("d", "22")}, std::nullopt,
       "      15CMNT#1^d#1^d#2^ 122"},
      {"100-byte directory", items100, std::nullopt, "     100" + dir100 + " " + data100},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string target = dir / "t.vrd";
    // Each case overwrites the same target, so a shorter container written after a longer one must
    // leave none of the old bytes behind.
    ASSERT_EQ(CREATEARHFILE(target, c.items, false, c.comment).code, 0);
    EXPECT_EQ(readFile(target), c.bytes);
  }
}

TEST(Container, ReadsBackWhatItWrote) {
  TempDir dir;
  // The picture data holds a zero byte, 0x1A and 0xFF, so the round trip must keep binary bytes
  // intact.
  writeFile(dir / "pic.gif", std::string("GIF89a\0\x1A\xFF", 9));
  std::string target = dir / "t.vrd";
  ASSERT_EQ(CREATEARHFILE(target, {dir / "pic.gif", mem("e", ""), mem("d", "1"), mem("d", "22")},
                          false, "Заголовок"_w).code,
            0);

  // Names come back in write order, duplicates included.
  EXPECT_EQ(LISTFILEARH(target), (std::vector<std::string>{"pic.gif", "e", "d", "d"}));
  std::string text;
  EXPECT_TRUE(readContainerComment(target, text).ok());
  EXPECT_EQ(text, "Заголовок"_w);
  // The one-argument FILEFROMARH gives the comment as text.
  EXPECT_EQ(FILEFROMARH(target), "Заголовок"_w);
  EXPECT_TRUE(readEntryText(target, "pic.gif", false, text).ok());
  EXPECT_EQ(text, std::string("GIF89a\0\x1A\xFF", 9));
  EXPECT_EQ(STRFROMARH(target, "pic.gif", false), std::string("GIF89a\0\x1A\xFF", 9));
  EXPECT_TRUE(readEntryText(target, "e", false, text).ok());
  EXPECT_EQ(text, "");
  EXPECT_EQ(STRFROMARH(target, "d", false), "1");  // the first of two

  auto items = directoryOf(target);
  ASSERT_TRUE(items);
  // The comment item's size is the comment's byte length; the offsets below take it as nine bytes,
  // so pic.gif starts at base + 9.
  const std::string directory = "CMNT#" + std::to_string("Заголовок"_w.size()) + "^pic.gif#9^e#0^d#1^d#2^";
  // Data starts right after the 8-byte length field and the directory. Each offset is the previous
  // offset plus the previous size, so the empty entry e and the following d share base + 18.
  const std::uint64_t base = 8 + directory.size();
  EXPECT_EQ(*items, (std::vector<ArhItem>{{"CMNT", base, 9},
                                          {"pic.gif", base + 9, 9},
                                          {"e", base + 18, 0},
                                          {"d", base + 18, 1},
                                          {"d", base + 19, 2}}));
  // The file ends exactly at the last entry: base + 9 + 9 + 0 + 1 + 2 = base + 21.
  EXPECT_EQ(readFile(target).size(), base + 21);

  // names starts non-empty to show that a failing listing clears it instead of leaving old names.
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(listEntryNames(dir / "t2.vrd", names).code, int(ArhCode::FileError));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(LISTFILEARH(dir / "t2.vrd").empty());
  // A container with no items and no comment argument still lists without error and gives zero
  // names.
  ASSERT_EQ(CREATEARHFILE(dir / "t2.vrd", {}, false).code, 0);
  EXPECT_TRUE(listEntryNames(dir / "t2.vrd", names).ok());
  EXPECT_TRUE(names.empty());
}

TEST(Container, CompressFlagStoresBzip2Streams) {
  TempDir dir;
  // 5000 repeats of one byte compress far below their size, so the size check shows the entry was
  // compressed.
  std::string data(5000, 'q');
  writeFile(dir / "f.bin", data);
  std::string target = dir / "t.vrd";
  ASSERT_EQ(CREATEARHFILE(target, {dir / "f.bin", mem("m", data)}, true, "c").code, 0);
  for (const char* name : {"f.bin", "m"}) {
    std::string raw = STRFROMARH(target, name, false);
    // BZh9 is the bzip2 stream header; with decompress off, the stored stream is returned as is.
    EXPECT_EQ(raw.substr(0, 4), "BZh9");
    EXPECT_LT(raw.size(), data.size());
    EXPECT_EQ(STRFROMARH(target, name, true), data);
  }
  EXPECT_EQ(FILEFROMARH(target), "c");  // the comment is never compressed

  // Decompressing an entry that is no bzip2 stream gives the code as text.
  ASSERT_EQ(CREATEARHFILE(target, {mem("m", "plain")}, false).code, 0);
  EXPECT_EQ(STRFROMARH(target, "m", true), std::to_string(bz::kDataErrorMagic));
  std::string text = "stale";
  // readEntryText reports the same failure as a status and empties its output.
  EXPECT_EQ(readEntryText(target, "m", true, text).code, bz::kDataErrorMagic);
  EXPECT_EQ(text, "");
  // Extraction with decompression fails with the same code.
  EXPECT_EQ(FILEFROMARH(target, {}, true, dir.path).code, bz::kDataErrorMagic);
}

TEST(Container, ExactNameWinsAndPrefixIsTheFallback) {
  TempDir dir;
  writeFile(dir / "testdata.gif", "GIF");
  std::string target = dir / "t.vrd";
  // testdata.gif is stored first, so it is the first item beginning with "test" or "testda".
  // "testd" still finds its own exact entry even though testdata.gif also begins with it.
  ASSERT_EQ(CREATEARHFILE(target, {dir / "testdata.gif", mem("testd", "lines"), mem("testc", "content")},
                          false, "comment").code,
            0);
  struct Case { std::string asked; std::string data; };
  // The comment is the first directory item, named CMNT, so an empty name or any prefix of CMNT
  // finds it before any entry.
  for (const Case& c : std::vector<Case>{{"testd", "lines"},
                                         {"testc", "content"},
                                         {"testdata.gif", "GIF"},
                                         {"test", "GIF"},   // first item that begins with it
                                         {"testda", "GIF"},
                                         {"", "comment"},
                                         {"CM", "comment"},
                                         {"CMNT", "comment"}}) {
    std::string text;
    EXPECT_TRUE(readEntryText(target, c.asked, false, text).ok()) << c.asked;
    EXPECT_EQ(text, c.data) << c.asked;
    EXPECT_EQ(STRFROMARH(target, c.asked, false), c.data) << c.asked;
  }
  std::string text;
  EXPECT_EQ(readEntryText(target, "testx", false, text).code, int(ArhCode::NotFound));
  EXPECT_EQ(STRFROMARH(target, "testx", false), "");

  std::string out = dir / "out";
  std::filesystem::create_directory(out);
  // Extracting by name writes only the asked entry into the folder.
  ASSERT_EQ(FILEFROMARH(target, {"testd"}, false, out).code, 0);
  EXPECT_EQ(listDir(out), (std::set<std::string>{"testd"}));
  // A name that matches nothing, exactly or as a prefix, fails with NotFound.
  EXPECT_EQ(FILEFROMARH(target, {"nothing"}, false, out).code, int(ArhCode::NotFound));
}

TEST(Container, ExtractsEveryEntryReplacingFilesAndLinks) {
  TempDir dir;
  writeFile(dir / "a.gif", "AAA");
  std::string target = dir / "t.vrd";
  ASSERT_EQ(CREATEARHFILE(target, {dir / "a.gif", mem("x.wav", "WAV"), mem("empty", "")}, false, "c").code,
            0);
  std::string out = dir / "out";
  std::filesystem::create_directory(out);
  // The old a.gif is longer than the new data, so extraction must truncate it, not overwrite it in
  // place.
  writeFile(out + "/a.gif", "old content, longer than the new");
  // A link in the folder is replaced, never written through.
  writeFile(dir / "outside.txt", "keep");
  std::filesystem::create_symlink(dir / "outside.txt", out + "/x.wav");

  // The extraction runs twice, with and without a trailing slash. This shows the folder is joined
  // either way and that a second run over existing files gives the same result.
  for (const std::string& folder : {out, out + "/"}) {
    ASSERT_EQ(FILEFROMARH(target, {}, false, folder).code, 0);
    // Only the three entries appear; the comment is not extracted as a file.
    EXPECT_EQ(listDir(out), (std::set<std::string>{"a.gif", "x.wav", "empty"}));
    EXPECT_EQ(readFile(out + "/a.gif"), "AAA");
    EXPECT_EQ(readFile(out + "/x.wav"), "WAV");
    EXPECT_FALSE(std::filesystem::is_symlink(out + "/x.wav"));
    EXPECT_EQ(readFile(out + "/empty"), "");
    EXPECT_EQ(readFile(dir / "outside.txt"), "keep");
  }
  // A missing container is a FileError, not Damaged.
  EXPECT_EQ(FILEFROMARH(dir / "missing.vrd", {}, false, out).code, int(ArhCode::FileError));
}

TEST(Container, WriterRefusesNamesThatAreNoPlainFileNames) {
  TempDir dir;
  std::string target = dir / "t.vrd";
  writeFile(target, "old file");
  std::filesystem::create_directory(dir / "sub");
  // sub/a#b is a real file whose base name holds the directory's size separator, so it must be
  // refused like the in-memory names.
  writeFile(dir / "sub/a#b", "x");
  // Each item's name is not one plain file name. The list covers folder parts, dot names, a drive
  // colon, a backslash, the directory's '^' and '#' separators, a tab, an all-blank name field, a
  // bare "~" and a path ending in "/".
  for (const std::string& item :
       {mem("a/b", "x"), mem("../up", "x"), mem("a..b", "x"), mem("..", "x"), mem(".", "x"),
        mem("c:x", "x"), mem("a\\b", "x"), mem("a^b", "x"), mem("a#b", "x"), mem("", "x"),
        mem("a\tb", "x"), std::string("~"), dir / "sub/a#b", dir / "sub/"}) {
    // A good item comes first, so the refusal must happen before anything is written, not when the
    // bad item is reached.
    const int status = CREATEARHFILE(target, {mem("good", "1"), item}, false).code;
    EXPECT_NE(status, 0) << item;
    // The old target stays byte for byte.
    EXPECT_EQ(readFile(target), "old file") << item;
  }
  EXPECT_EQ(CREATEARHFILE(target, {mem("a/b", "x")}, false).code, int(ArhCode::BadName));
  EXPECT_EQ(CREATEARHFILE(target, {dir / "no-such-file"}, false).code, int(ArhCode::FileError));
  // No temporary or partial file is left beside the target.
  EXPECT_EQ(listDir(dir.path), (std::set<std::string>{"t.vrd", "sub"}));
}

TEST(Container, ExtractionRefusesUnsafeStoredNames) {
  TempDir dir;
  std::filesystem::create_directory(dir / "out");
  for (const std::string& name : std::vector<std::string>{"../evil", "/abs", "sub/x", "a\\b", "C:x", "..", ".", std::string("a\x01", 2), ""}) {
    // Build the container by hand: the writer never stores such names.
    std::string directory = "CMNT#1^ok#2^" + name + "#4^";
    // The length is left-padded to eight characters and the comment is one blank; "OK" is the data
    // of ok and "EVIL" the 4 bytes of the bad name.
    std::string bytes = text::padLeft(std::to_string(directory.size()), 8) + directory + " " + "OKEVIL";
    std::string target = dir / "t.vrd";
    writeFile(target, bytes);
    // The directory parser accepts these names, so the refusal comes from extraction alone.
    ASSERT_TRUE(directoryOf(target)) << name;
    EXPECT_EQ(FILEFROMARH(target, {}, false, dir / "out").code, int(ArhCode::BadName)) << name;
    // Entries before the bad one stay; nothing else appears anywhere.
    EXPECT_EQ(listDir(dir / "out"), (std::set<std::string>{"ok"})) << name;
    EXPECT_EQ(listDir(dir.path), (std::set<std::string>{"t.vrd", "out"})) << name;
    // The absolute name must not have created anything at the root.
    EXPECT_FALSE(std::filesystem::exists("/abs"));
  }
}

TEST(Container, DecompressingExtractionStopsAtTheFirstEntryThatFails) {
  TempDir dir;
  std::string a, c;
  ASSERT_EQ(bz::compress("first", a), bz::kOk);
  ASSERT_EQ(bz::compress("third", c), bz::kOk);
  // a and c are real bzip2 streams while b is 5 plain bytes, so decompressing b is the failure.
  const std::string directory = "CMNT#1^a#" + std::to_string(a.size()) + "^b#5^c#" + std::to_string(c.size()) + "^";
  const std::string target = dir / "t.vrd";
  writeFile(target, text::padLeft(std::to_string(directory.size()), 8) + directory + " " + a + "plain" + c);
  // Each case lists the names asked for, in order, and the files expected afterwards. Extracting
  // all writes a and stops at b. Asking for c, b, a writes c, stops at b and never reaches a, so
  // extraction follows the asked order.
  struct Case {
    std::vector<std::string> names;
    std::set<std::string> written;
  } cases[] = {
      {{}, {"a"}},
      {{"c", "b", "a"}, {"c"}},
  };
  for (const Case& k : cases) {
    // Each case gets its own folder, named by how many names it asks for, so the results of the
    // two cases never mix.
    const std::string out = dir / ("out" + std::to_string(k.names.size()));
    std::filesystem::create_directory(out);
    EXPECT_EQ(FILEFROMARH(target, k.names, true, out).code, bz::kDataErrorMagic);
    EXPECT_EQ(listDir(out), k.written) << k.names.size();
  }
  // The entry written before the failure holds its decompressed text.
  EXPECT_EQ(readFile(dir / "out0/a"), "first");
}

TEST(Container, LargeExtractionsMatchTheOneByOneRules) {
  // Enough bytes that the entries are extracted side by side.
  TempDir dir;
  // data begins with the single blank that is the comment's data.
  std::string directory = "CMNT#1^", data = " ";
  for (int i = 0; i < 6; ++i) {
    // Each entry is 3 MiB (3 << 20 = 3,145,728 bytes) of one letter with a distinct final digit. A
    // mixed-up, shifted or short write therefore shows in the first byte, the last byte or the
    // size.
    std::string bytes(3u << 20, static_cast<char>('a' + i));
    bytes.back() = static_cast<char>('0' + i);
    directory += "big" + std::to_string(i) + "#" + std::to_string(bytes.size()) + "^";
    data += bytes;
  }
  // The refused name comes last, after all six large entries.
  directory += "../evil#4^";
  std::string target = dir / "t.vrd";
  writeFile(target, text::padLeft(std::to_string(directory.size()), 8) + directory + data + "EVIL");
  std::string out = dir / "out";
  std::filesystem::create_directory(out);
  // big1 already exists with mode 0600 and big2 is a link to a file outside; both must be
  // replaced, and big1 must keep its mode.
  writeFile(out + "/big1", "old");
  ::chmod((out + "/big1").c_str(), 0600);
  writeFile(dir / "outside.txt", "keep");
  std::filesystem::create_symlink(dir / "outside.txt", out + "/big2");

  EXPECT_EQ(FILEFROMARH(target, {}, false, out).code, int(ArhCode::BadName));
  std::set<std::string> names;
  for (int i = 0; i < 6; ++i) {
    std::string name = "big" + std::to_string(i), bytes = readFile(out + "/" + name);
    ASSERT_EQ(bytes.size(), 3u << 20) << name;
    EXPECT_EQ(bytes.front(), 'a' + i) << name;
    EXPECT_EQ(bytes.back(), '0' + i) << name;
    names.insert(name);
  }
  EXPECT_EQ(listDir(out), names);
  EXPECT_EQ(readFile(dir / "outside.txt"), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(out + "/big2"));
  struct stat st {};
  ASSERT_EQ(::stat((out + "/big1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);  // a replaced file keeps its permissions
  // umask cannot be read without setting it, so it is set to 0 and at once restored to learn the
  // current mask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // Indexes 0, 3 and 5 are among the entries that had no file there before.
  for (int i : {0, 3, 5}) {
    ASSERT_EQ(::stat((out + "/big" + std::to_string(i)).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask) << i;  // new files as the mask allows
  }
}

TEST(Container, DamagedContainersAreRecognised) {
  TempDir dir;
  // good is the smallest container with one entry: the 11-byte directory "CMNT#1^a#3^", a blank
  // comment and 3 data bytes.
  const std::string good = "      11CMNT#1^a#3^ xyz";
  writeFile(dir / "good.vrd", good);
  ASSERT_TRUE(directoryOf(dir / "good.vrd"));
  struct Case { const char* what; std::string bytes; };
  // Each case breaks one rule of the layout. The length field must be a right-aligned decimal in
  // eight characters naming a non-zero length within the file, and the directory must end exactly
  // there. Every item needs a name, "#" and a plain decimal size that fits, the first item must be
  // CMNT, and the sizes must add up to exactly the bytes after the directory. For example,
  // "directory length too short" says 10 where "CMNT#1^a#3^" is 11. The wrapping size is the
  // largest 64-bit value, which fits but overflows once added to an offset.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"shorter than the length field", "     1"},
      {"blank length field", "        CMNT#1^ "},
      {"non-digit length", "      1xCMNT#1^ "},
      {"signed length", "      +7CMNT#1^ "},
      {"left-aligned length", "7       CMNT#1^ "},
      {"zero length", "       0CMNT#1^ "},
      {"length past the end", "     999CMNT#1^ "},
      {"directory length too short", "      10CMNT#1^a#3^ xyz"},
      {"directory length too long", "      13CMNT#1^a#3^ xyz"},
      {"truncated", good.substr(0, good.size() - 1)},
      {"bytes after the last entry", good + "!"},
      {"size larger than the data", "      11CMNT#1^a#4^ xyz"},
      {"size smaller than the data", "      11CMNT#1^a#2^ xyz"},
      {"non-digit size", "      11CMNT#1^a#x^ xyz"},
      {"negative size", "      12CMNT#1^a#-3^ xyz"},
      {"size with a blank", "      12CMNT#1^a# 3^ xyz"},
      {"huge size", "      30CMNT#1^a#99999999999999999999^ xyz"},
      {"size wrapping around", "      29CMNT#1^a#18446744073709551615^ xyz"},
      {"item without #", "      10CMNT#1^a3^ xyz"},
      {"item without size", "       9CMNT#1^a#^ xyz"},
      {"first item not the comment", "      11CMNX#1^a#3^ xyz"},
      {"directory of separators only", "       3^^^"},
  };
  std::filesystem::create_directory(dir / "out");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir / "bad.vrd";
    writeFile(path, c.bytes);
    // Every reading call must report the same damage and give no partial result.
    EXPECT_FALSE(directoryOf(path));
    std::vector<std::string> names;
    EXPECT_EQ(listEntryNames(path, names).code, int(ArhCode::Damaged));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(LISTFILEARH(path).empty());
    std::string text;
    EXPECT_EQ(readContainerComment(path, text).code, int(ArhCode::Damaged));
    EXPECT_EQ(FILEFROMARH(path), "");
    EXPECT_EQ(readEntryText(path, "a", false, text).code, int(ArhCode::Damaged));
    EXPECT_EQ(STRFROMARH(path, "a", false), "");
    EXPECT_EQ(FILEFROMARH(path, {}, false, dir / "out").code, int(ArhCode::Damaged));
    // Nothing may be extracted from a damaged container.
    EXPECT_TRUE(listDir(dir / "out").empty());
  }
  std::string text = "stale";
  EXPECT_FALSE(readContainerComment(dir.path, text).ok());  // a folder is no container
  // The failed read clears the old text.
  EXPECT_EQ(text, "");
  EXPECT_EQ(FILEFROMARH(dir.path), "");
}

TEST(Container, FailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  std::string target = dir / "t.vrd";
  ASSERT_EQ(CREATEARHFILE(target, {mem("old", "old data")}, false).code, 0);
  const std::string before = readFile(target);

  // The writing process may not make files larger than 64 KiB, so the
  // second megabyte of the new container cannot be written.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The limit is set only in a child process so the test process keeps writing normally. SIGXFSZ
  // is ignored so that an over-limit write fails with an error instead of killing the child.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    // 2 << 20 is 2 MiB, far past the 64 KiB limit; _exit hands the result back as the exit status
    // without running exit handlers in the child.
    const int status = CREATEARHFILE(target, {mem("new", std::string(2 << 20, 'n'))}, false).code;
    ::_exit(status == int(ArhCode::FileError) ? 0 : 1);
  }
  int wstatus = 0;
  ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  // The failed write must leave the earlier container byte for byte.
  EXPECT_EQ(readFile(target), before);
  EXPECT_EQ(listDir(dir.path), (std::set<std::string>{"t.vrd"}));  // no temporary file left

  // A listed file that is missing: nothing is written either.
  EXPECT_EQ(CREATEARHFILE(target, {mem("new", "x"), dir / "gone.gif"}, false).code, int(ArhCode::FileError));
  EXPECT_EQ(readFile(target), before);
  EXPECT_EQ(listDir(dir.path), (std::set<std::string>{"t.vrd"}));
}

TEST(Container, AnOpenReaderKeepsReadingTheVersionItOpened) {
  TempDir dir;
  const std::string target = dir / "t.vrd";
  ASSERT_EQ(CREATEARHFILE(target, {mem("testd", "old lines"), mem("testc", "old content")}, false, "old").code,
            0);
  // The reader is opened before the file is replaced.
  const ContainerReader reader(target);
  ASSERT_TRUE(reader.ok());
  // Another station replaces the file between two reads of one reader.
  ASSERT_EQ(CREATEARHFILE(target, {mem("testd", "new"), mem("testc", "new")}, false, "new").code, 0);
  std::string comment, lines, content;
  EXPECT_TRUE(reader.readComment(comment).ok());
  EXPECT_TRUE(reader.read("testd", false, lines).ok());
  EXPECT_TRUE(reader.read("testc", false, content).ok());
  // All three reads give the contents the container had when the reader was opened.
  EXPECT_EQ(comment + "|" + lines + "|" + content, "old|old lines|old content");
}

TEST(Container, TheReaderKeepsDataAndStatusApart) {
  TempDir dir;
  const std::string target = dir / "t.vrd";
  ASSERT_EQ(CREATEARHFILE(target, {mem("packed", "not bzip2")}, false).code, 0);
  const ContainerReader reader(target);
  std::string out = "stale";
  // Unlike STRFROMARH, the reader returns a decompression failure as a status and leaves the
  // output empty, so a failure code never looks like data.
  const sys::Status bad = reader.read("packed", true, out);
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(std::to_string(bad.code), STRFROMARH(target, "packed", true));
  EXPECT_EQ(out, "");
  EXPECT_EQ(reader.read("missing", false, out).code, int(ArhCode::NotFound));
  // A missing path gives FileError, while a file that is not a container gives Damaged.
  EXPECT_EQ(ContainerReader(dir / "none.vrd").status().code, int(ArhCode::FileError));
  writeFile(dir / "plain.txt", "no container");
  EXPECT_EQ(ContainerReader(dir / "plain.txt").status().code, int(ArhCode::Damaged));
}
