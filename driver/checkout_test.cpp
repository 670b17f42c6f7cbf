// The checkout command split into words as a shell splits them, with nothing expanded.
#include "driver/checkout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driver {
namespace {

// Each accepted command must give exactly the listed words, and each unfinished one must be
// refused. The cases cover blanks, both kinds of quotes, backslashes and characters that a real
// shell would expand.
TEST(SplitCommandTest, WordsAsAShellSplitsThem) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"p4 edit", {"p4", "edit"}},
      {"  p4\t edit  ", {"p4", "edit"}},
      {"'C:\\Program Files\\p4.exe' edit", {"C:\\Program Files\\p4.exe", "edit"}},
      {"\"C:\\tools\\p4.exe\" -c \"my client\"", {"C:\\tools\\p4.exe", "-c", "my client"}},
      {"say \"a \\\"b\\\" \\\\ \\$HOME\"", {"say", "a \"b\" \\ $HOME"}},
      {"a\\ b c\\\\d", {"a b", "c\\d"}},
      {"$HOME * `date` ~", {"$HOME", "*", "`date`", "~"}},
      {"x'y'\"z\" ''", {"xyz", ""}},
      {"line\\\njoined", {"linejoined"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Starts with a word in the vector to show that SplitCommand clears it; the empty command
    // would otherwise return it.
    std::vector<std::string> words = {"left over"};
    EXPECT_TRUE(SplitCommand(c.command, &words));
    EXPECT_EQ(c.words, words);
  }
  // One case for each way to fail: an open single quote, an open double quote, and a backslash
  // with nothing after it.
  for (const char* unclosed : {"p4 'edit", "p4 \"edit", "p4 edit\\"}) {
    std::vector<std::string> words;
    EXPECT_FALSE(SplitCommand(unclosed, &words)) << unclosed;
  }
}

}  // namespace
}  // namespace driver
