// Writes buffers on a thread of its own, in the order they were handed, so that the run goes on
// while a terminal or a pipe takes its output in at its own pace.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class BackgroundWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  // Calls sink with each buffer handed, one at a time, on the writer's thread. At most
  // maxWaiting buffers wait for it: a reader that stops reading holds the run back as it would
  // hold back a plain write, instead of filling the memory with the run's output.
  explicit BackgroundWriter(Sink sink, size_t maxWaiting = 64);
  // Writes what is still waiting, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Takes over the bytes of *buffer and leaves it empty (with the capacity of a buffer already
  // written, when there is one, so that the next one is filled without allocating).
  void Hand(std::string* buffer);
  // Returns once every buffer handed so far has gone to the sink.
  void Wait();

 private:
  void Drain();

  Sink sink;
  size_t limit;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> waiting;
  std::vector<std::string> spare;
  bool writing = false;
  bool stop = false;
  std::thread thread;  // last: it starts once everything it uses is there
};

}  // namespace platform
