/*
 * Checks the decision and its effect together: each row of facts goes through ClosesWithTheRun and
 * then through a KeepWindowOpen that writes to a string and counts its waits. A second test asks
 * the real system for its facts.
 */
#include "platform/console_window.h"

#include <gtest/gtest.h>

#include "platform/output.h"

namespace platform {
namespace {

// The wait is a plain function pointer, which can carry no state, so the count lives out here.
int keysWaitedFor = 0;
void CountWait() { ++keysWaitedFor; }

TEST(ConsoleWindowTest, OnlyALoneConsoleOnBothStreamsCloses) {
  struct Case {
    const char* how;
    ConsoleFacts facts;
    bool closes;
  } cases[] = {
      {"double-clicked in Explorer", {1, true, true, false}, true},
      {"a folder dropped on the .exe", {1, true, true, false}, true},
      {"typed in cmd or PowerShell", {2, true, true, false}, false},
      {"a batch file, or cmd /c", {3, true, true, false}, false},
      {"no console at all", {0, false, false, false}, false},
      {"standard input redirected", {1, false, true, false}, false},
      {"standard output to a pipe or file", {1, true, false, false}, false},
      {"both redirected", {1, false, false, false}, false},
      {"wine in a Unix terminal", {1, true, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    EXPECT_EQ(c.closes, ClosesWithTheRun(c.facts));
    StringOutput out;
    // The counter outlives each row.
    keysWaitedFor = 0;
    {
      // Lives only to the end of the inner block, so its destructor has run before the output is
      // compared.
      const KeepWindowOpen window("Press any key.\n", c.facts, &out, CountWait);
      out.Write("End.\n");
      EXPECT_EQ(0, keysWaitedFor);
    }
    EXPECT_EQ(c.closes ? "End.\nPress any key.\n" : "End.\n", out.Take());
    EXPECT_EQ(c.closes ? 1 : 0, keysWaitedFor);
  }
}

// The test runs with its handles redirected, as every run of CI does: it must never wait.
TEST(ConsoleWindowTest, ARedirectedRunDoesNotWait) {
  // Off Windows these are the defaults, and both checks hold trivially.
  const ConsoleFacts facts = AskConsole();
  EXPECT_FALSE(facts.inputIsConsole && facts.outputIsConsole)
      << "processes " << facts.processes << ", input " << facts.inputIsConsole << ", output "
      << facts.outputIsConsole;
  EXPECT_FALSE(ClosesWithTheRun(facts));
}

}  // namespace
}  // namespace platform
