/*
 * Tests loadFile, which returns ok, an error text and the file's bytes. Regular files, and links
 * to them, are read whole. Fifos, links to a fifo or a device, folders, missing files and files
 * over the given cap are refused with an error and no bytes. Each test works in a temporary folder
 * of its own, which Folder removes afterwards.
 */
#include "platform/rtf/reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace velmora::rtf;

namespace {

struct Folder {
  fs::path path;
  Folder() {
    char tmpl[] = "/tmp/velmora_rtf_XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~Folder() { fs::remove_all(path); }
};

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(RtfLoad, ReadsARegularFileWhole) {
  Folder f;
  const std::string text = "{\\rtf1 x}";
  put(f.path / "a.rtf", text);
  fs::create_symlink(f.path / "a.rtf", f.path / "link.rtf");
  for (const char* name : {"a.rtf", "link.rtf"}) {
    const LoadedFile got = loadFile(f.path / name);
    EXPECT_TRUE(got.ok) << name << ": " << got.error;
    EXPECT_EQ(got.bytes, text) << name;
  }
}

// None of these may be read, and none may block.
TEST(RtfLoad, RefusesWhatIsNotARegularFileOrTooLarge) {
  Folder f;
  // Opening a fifo for reading waits for a writer, so this case only finishes if loadFile refuses
  // the fifo without opening it for reading.
  ASSERT_EQ(::mkfifo((f.path / "fifo.rtf").c_str(), 0600), 0);
  fs::create_symlink(f.path / "fifo.rtf", f.path / "to_fifo.rtf");
  fs::create_symlink("/dev/zero", f.path / "to_device.rtf");
  fs::create_directory(f.path / "folder.rtf");
  // 101 bytes against a cap of 100 is refused; the last check shows that a cap of 101 lets it
  // through, so a file exactly at the cap is read.
  put(f.path / "big.rtf", std::string(101, 'x'));
  struct Case {
    const char* name;
    std::size_t cap;
  };
  for (const Case& c : {Case{"fifo.rtf", 100}, Case{"to_fifo.rtf", 100}, Case{"to_device.rtf", 100},
                        Case{"folder.rtf", 100}, Case{"big.rtf", 100}, Case{"missing.rtf", 100}}) {
    const LoadedFile got = loadFile(f.path / c.name, c.cap);
    EXPECT_FALSE(got.ok) << c.name;
    EXPECT_FALSE(got.error.empty()) << c.name;
    EXPECT_TRUE(got.bytes.empty()) << c.name;
  }
  EXPECT_TRUE(loadFile(f.path / "big.rtf", 101).ok);
}

}  // namespace
