/*
 * Checks order, blocking and buffer reuse by giving the writer a sink that records what arrives
 * and can be held at a gate. The writer's thread runs the sink while the test thread hands
 * buffers, so both sides meet under the recorder's mutex. Each recorder is declared before its
 * writer, because the sink keeps a pointer to it until the writer's destructor has joined the
 * thread. A gate that starts closed must be opened before that, or the join would never end.
 */
#include "platform/background_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
namespace {

// What a sink received, and a gate that holds each write until the test opens it.
class Recorder {
 public:
  explicit Recorder(bool open = true) : opened(open) {}
  BackgroundWriter::Sink Sink() {
    return [this](std::string_view bytes) {
      std::unique_lock<std::mutex> lock(mutex);
      // Counted before the gate, so AwaitEntered can tell that a buffer has left the queue while
      // its write is still held.
      ++entered;
      changed.notify_all();
      changed.wait(lock, [this] { return opened; });
      if (busy) overlapped = true;
      busy = true;
      // The lock is released during the copy so that a second, concurrent call could get in and
      // find busy set.
      lock.unlock();
      const std::string copy(bytes);
      lock.lock();
      text += copy;
      busy = false;
    };
  }
  void Open() {
    const std::lock_guard<std::mutex> lock(mutex);
    opened = true;
    changed.notify_all();
  }
  // Returns once the sink was called n times (it may be held at the gate).
  void AwaitEntered(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return entered >= n; });
  }
  std::string Text() {
    const std::lock_guard<std::mutex> lock(mutex);
    return text;
  }
  bool Overlapped() {
    const std::lock_guard<std::mutex> lock(mutex);
    return overlapped;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool opened;
  int entered = 0;
  bool busy = false;
  bool overlapped = false;
  std::string text;
};

TEST(BackgroundWriterTest, BuffersGoOutWholeAndInOrder) {
  for (const size_t maxWaiting : {size_t{1}, size_t{3}, size_t{64}}) {
    SCOPED_TRACE(maxWaiting);
    Recorder sink;
    BackgroundWriter writer(sink.Sink(), maxWaiting);
    std::string expected;
    std::string buffer;
    for (int i = 0; i < 500; ++i) {
      buffer.append("line " + std::to_string(i) + "\n");
      if (i % 7 != 6) continue;
      expected += buffer;
      writer.Hand(&buffer);
      EXPECT_EQ("", buffer);
    }
    writer.Wait();
    EXPECT_EQ(expected, sink.Text());
    EXPECT_FALSE(sink.Overlapped());
  }
}

TEST(BackgroundWriterTest, AHandedBufferComesBackEmptyWithItsRoom) {
  Recorder sink;
  BackgroundWriter writer(sink.Sink());
  std::string buffer(1000, 'a');
  writer.Hand(&buffer);
  // After this wait the written buffer lies in the writer's spare list, where the next Hand picks
  // it up.
  writer.Wait();
  buffer = "b";
  writer.Hand(&buffer);
  EXPECT_EQ("", buffer);
  EXPECT_LE(size_t{1000}, buffer.capacity());
  writer.Wait();
  EXPECT_EQ(std::string(1000, 'a') + "b", sink.Text());
}

TEST(BackgroundWriterTest, WaitReturnsOnlyWhenTheLastBufferIsWritten) {
  Recorder sink(false);
  BackgroundWriter writer(sink.Sink());
  std::string buffer = "held\n";
  writer.Hand(&buffer);
  // The queue is empty from here on, so only the writer's writing flag can hold Wait back.
  sink.AwaitEntered(1);
  std::mutex mutex;
  bool returned = false;
  std::thread waiter([&] {
    writer.Wait();
    const std::lock_guard<std::mutex> lock(mutex);
    returned = true;
  });
  {
    // The sink is still held: the waiter cannot be through.
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_FALSE(returned);
  }
  sink.Open();
  waiter.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ("held\n", sink.Text());
}

TEST(BackgroundWriterTest, AReaderThatStopsHoldsTheHandsBack) {
  constexpr size_t kMaxWaiting = 2;
  Recorder sink(false);
  BackgroundWriter writer(sink.Sink(), kMaxWaiting);
  std::mutex mutex;
  std::condition_variable changed;
  size_t handed = 0;
  std::thread run([&] {
    for (int i = 0; i < 6; ++i) {
      std::string buffer(1, static_cast<char>('0' + i));
      writer.Hand(&buffer);
      const std::lock_guard<std::mutex> lock(mutex);
      ++handed;
      changed.notify_all();
    }
  });
  {
    // One buffer at the held sink, kMaxWaiting behind it; the next hand has to wait.
    std::unique_lock<std::mutex> lock(mutex);
    // With a limit of 2, three hands get through and the fourth blocks until the gate opens.
    changed.wait(lock, [&] { return handed >= kMaxWaiting + 1; });
  }
  sink.AwaitEntered(1);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(kMaxWaiting + 1, handed);
  }
  sink.Open();
  run.join();
  writer.Wait();
  EXPECT_EQ("012345", sink.Text());
}

TEST(BackgroundWriterTest, WhatIsLeftGoesOutBeforeTheWriterEnds) {
  Recorder sink;
  {
    BackgroundWriter writer(sink.Sink());
    for (const char* piece : {"a", "b", "c"}) {
      std::string buffer = piece;
      writer.Hand(&buffer);
    }
  }
  // No Wait is needed: the writer's destructor drained the queue at the end of the inner scope.
  EXPECT_EQ("abc", sink.Text());
}

}  // namespace
}  // namespace platform
