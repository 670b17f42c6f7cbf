// A job that runs on a thread of its own while the caller goes on, and hands back its result.
#pragma once

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// Runs job() on a thread of its own from construction on; Take waits for it and hands back its
// result, or throws what the job threw, as the job would have on the caller's thread. Where no
// thread can be started, the job runs in Take, on the caller's thread. The destructor waits for a
// job that nobody took. The job may touch only what nothing else changes until Take returns.
template <class T>
class Background {
 public:
  template <class Job>
  explicit Background(Job job) : pending(std::move(job)) {
#ifndef _WIN32
    // The job's thread takes none of the signals that ask the process to stop: they reach the
    // thread that waits for them (a watch's Ctrl+C), not a job that may end before it handles one.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
#endif
    try {
      thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // Out of threads: Take runs the job on the caller's thread.
    }
#ifndef _WIN32
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
  }
  ~Background() {
    if (thread.joinable()) thread.join();
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // The job's result; once.
  T Take() {
    if (thread.joinable()) {
      thread.join();
    } else if (pending) {
      Run();
    }
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    return std::move(result);
  }

 private:
  void Run() {
    try {
      result = pending();
    } catch (...) {
      failure = std::current_exception();
    }
    pending = nullptr;
  }

  std::function<T()> pending;
  T result{};
  std::exception_ptr failure;
  std::thread thread;  // last: it starts once everything it touches exists
};

}  // namespace platform
