#include "platform/background_writer.h"

#include <utility>

namespace platform {

BackgroundWriter::BackgroundWriter(Sink bytesTo, size_t maxWaiting)
    : sink(std::move(bytesTo)),
      limit(maxWaiting < 1 ? 1 : maxWaiting),
      thread([this] { Drain(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  changed.notify_all();
  thread.join();
}

void BackgroundWriter::Hand(std::string* buffer) {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [this] { return waiting.size() < limit; });
  waiting.push_back(std::move(*buffer));
  buffer->clear();
  if (!spare.empty()) {
    buffer->swap(spare.back());
    spare.pop_back();
  }
  lock.unlock();
  changed.notify_all();
}

void BackgroundWriter::Wait() {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [this] { return waiting.empty() && !writing; });
}

void BackgroundWriter::Drain() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return stop || !waiting.empty(); });
    if (waiting.empty()) return;
    std::string bytes = std::move(waiting.front());
    waiting.pop_front();
    writing = true;
    lock.unlock();
    // A hand held back by a full queue may go on now.
    changed.notify_all();
    sink(bytes);
    bytes.clear();
    lock.lock();
    writing = false;
    // One spare is enough: the run fills one buffer while this thread writes another.
    if (spare.empty()) spare.push_back(std::move(bytes));
    changed.notify_all();
  }
}

}  // namespace platform
