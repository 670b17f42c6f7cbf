// A job that runs on a thread of its own while the caller goes on, and hands back its result.
#pragma once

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
    try {
      thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // Out of threads: Take runs the job on the caller's thread.
    }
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
