// Protocols that cannot be written: each way of failing is told to the
// person with the file and the reason, and no half-written file is left.
// Every case runs in a child process, which may take a limit or give up
// rights that the test process must keep.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "core/results/fixtures.h"
#include "core/results/protocol.h"

using namespace velmora::results;
using namespace velmora::text::literals;
namespace text = velmora::text;

namespace {

// Drops the rights that let root write into a folder without write bits.
bool dropFileRights() {
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &head, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
  }
  return ::syscall(SYS_capset, &head, data) == 0;
}

// A size limit a few bytes above nothing: the protocol's write fails as on
// a disk that is full.
bool limitFileSize() {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{16, 16};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct Case {
  const char* name;
  bool list;                       // PROTOCOLTST, else PROTOCOLSTD
  std::function<void(const fs::path& doc, TestRun& run)> arrange;  // in the test process
  std::function<bool()> inChild;   // limits taken by the writing process
  std::string reason;
};

}  // namespace

TEST(ProtocolFailures, EveryFailureIsToldWithTheFileAndTheReason) {
  const auto readOnly = [](const fs::path& folder) {
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0555);
  };
  const std::string tooLong(300, 'N');
  const Case cases[] = {
      {"full disk, individual", false, {}, limitFileSize, std::string("Превышен допустимый размер файла"_w)},
      {"full disk, list", true, {}, limitFileSize, std::string("Превышен допустимый размер файла"_w)},
      {"name too long, list", true, [&](const fs::path&, TestRun& r) { r.testFile = tooLong + ".VRD"; },
       {}, std::string("Слишком длинное имя файла"_w)},
      {"read-only DOCUM, individual", false, [&](const fs::path& doc, TestRun&) { readOnly(doc); },
       dropFileRights, std::string("Нет права записи в папку"_w)},
      {"read-only DOCUM, list", true, [&](const fs::path& doc, TestRun&) { readOnly(doc); },
       dropFileRights, std::string("Нет права записи в папку"_w)},
      {"read-only DOCUM/STD", false, [&](const fs::path& doc, TestRun&) { readOnly(doc / "STD"); },
       dropFileRights, std::string("Нет права записи в папку"_w)},
      {"read-only DOCUM/TST", true, [&](const fs::path& doc, TestRun&) { readOnly(doc / "TST"); },
       dropFileRights, std::string("Нет права записи в папку"_w)},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    const fs::path doc = tmp.path / "DOCUM";
    fs::create_directories(doc);
    std::ofstream(doc / "prti1.rtf", std::ios::binary) << individualTemplate();
    std::ofstream(doc / "prts1.rtf", std::ios::binary) << listTemplate();
    TestRun run = sampleRun(2);
    if (c.arrange) c.arrange(doc, run);
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeFd[0]);
      if (c.inChild && !c.inChild()) ::_exit(99);
      const ProtocolPlace place{doc, {2014, 2, 5}};
      const ProtocolResult r = c.list ? PROTOCOLTST(place, run, "1", "G", 1)
                                      : PROTOCOLSTD(place, run, "1", "G", 1, velmora::results::protocolForm61());
      const std::string report = (r.written ? "W" : "-") + r.message;
      (void)!::write(pipeFd[1], report.data(), report.size());
      ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) report.append(buf, n);
    ::close(pipeFd[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    ASSERT_FALSE(report.empty()) << c.name;
    EXPECT_EQ(report[0], '-') << c.name << ": reported as written";
    EXPECT_NE(report.find(c.reason), std::string::npos) << c.name << ": " << text::toUtf8(report);
    EXPECT_NE(report.find(std::string("Протокол не записан"_w)), std::string::npos) << c.name;
    // nothing half-written is left behind
    for (const char* sub : {"STD", "TST"}) {
      std::error_code ec;
      for (auto& e : fs::directory_iterator(doc / sub, ec))
        if (e.path().filename() != ".protocols.lock")
          ADD_FAILURE() << c.name << ": left " << e.path();
    }
    ::chmod(doc.c_str(), 0755);
    for (const char* sub : {"STD", "TST"}) ::chmod((doc / sub).c_str(), 0755);
  }
}
