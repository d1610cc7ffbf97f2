// The network client against a hostile server on a free loopback port: replies, signatures
// and downloads that never end, downloads longer than announced, downloads cut short.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/net/tests/TestServer.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"
#include "services/tests/Fakes.h"

namespace {

namespace fs = std::filesystem;

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    char name[] = "/tmp/hostile-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    // An endless body: as many bytes as the client reads, a MB at a time.
    server->Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        const std::string block(1 << 20, 'x');
        if (!sink.write(block.data(), block.size())) return false;
        sent += block.size();
        return sent < (std::size_t(400) << 20);
      });
    });
    // A file that announces 100,000 bytes and ends after 1,000.
    server->Get("/cut.exe", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset >= 1000) return false;
        const std::string part(1000, 'p');
        sink.write(part.data(), part.size());
        return true;
      });
    });
    server->Get("/small", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(3 << 20, 's'), "text/plain"); });
    server.Start();
  }
  void TearDown() override {
    server.Stop();
    fs::remove_all(dir);
  }
  // A file from before, executable, that a failed download must not leave behind.
  std::string OldProgram(const char* name) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << "#!/bin/sh\necho old\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  nettest::TestServer server;
  std::atomic<std::size_t> sent{0};
  std::string dir;
  tavrin::test::FakeQueue queue;
};

TEST_F(Hostile, AReplyBeyondItsBoundIsRefusedAndNotKept) {
  tavrin::NetworkSeams seams;
  seams.queue = &queue;
  CClientNetwork n(seams);
  EXPECT_EQ(n.DoRequest(server.Url("/endless").c_str()), 0);
  EXPECT_TRUE(n.GetResponse().IsEmpty());
  EXPECT_LT(sent.load(), std::size_t(64) << 20);  // the client stopped reading near its bound
  // A signature's bound is far smaller; a reply within the bound is whole.
  EXPECT_EQ(n.DoRequest(server.Url("/small").c_str(), 1024), 0);
  EXPECT_EQ(n.DoRequest(server.Url("/small").c_str()), 1);
  EXPECT_EQ(n.GetResponse().GetLength(), 3 << 20);
}

TEST_F(Hostile, DownloadsLongerThanAnnouncedOrCutShortLeaveNoFile) {
  struct Case {
    const char* what;
    const char* path;
    std::uint64_t announced;
  };
  const Case cases[] = {
      {"longer than announced", "/endless", 68},
      {"cut short", "/cut.exe", 100000},
  };
  for (const Case& c : cases) {
    tavrin::NetworkSeams seams;
    seams.queue = &queue;
    CClientNetwork n(seams);
    sent = 0;
    const std::string target = OldProgram("patch.exe");
    const HWND w = reinterpret_cast<HWND>(0x30);
    queue.posted.clear();
    EXPECT_EQ(n.DownloadFile(server.Url(c.path).c_str(), target.c_str(), w, c.announced), 0) << c.what;
    EXPECT_FALSE(fs::exists(target)) << c.what;
    ASSERT_FALSE(queue.posted.empty()) << c.what;
    EXPECT_EQ(queue.posted.back(), (tavrin::test::Posted{w, WM_DOWNLOAD_DONE, 0, 0})) << c.what;
    if (c.announced == 68) EXPECT_LT(sent.load(), std::size_t(64) << 20) << c.what;
  }
}

}  // namespace
