// A job on a thread of its own: its result, its exception, and the stop signals left to the
// thread that waits for them.
#include "platform/background.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <signal.h>
#endif

namespace platform {
namespace {

TEST(BackgroundTest, HandsBackTheResultOrWhatTheJobThrew) {
  Background<std::string> done([] { return std::string("listed"); });
  EXPECT_EQ("listed", done.Take());
  Background<int> failed([]() -> int { throw std::runtime_error("no room"); });
  EXPECT_THROW(failed.Take(), std::runtime_error);
}

TEST(BackgroundTest, TheJobsThreadLeavesTheStopSignalsToTheCaller) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no signals of that kind";
#else
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  Background<sigset_t> job([] {
    sigset_t own;
    pthread_sigmask(SIG_SETMASK, nullptr, &own);
    return own;
  });
  const sigset_t own = job.Take();
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(1, sigismember(&own, signal));
  }
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
    EXPECT_EQ(sigismember(&before, signal), sigismember(&after, signal));
#endif
}

}  // namespace
}  // namespace platform
