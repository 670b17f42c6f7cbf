// The unified diff of one file, byte for byte: headers, hunks and their context, names that must
// be quoted, lines without a line feed.
#include "driver/unified_diff.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/output.h"

namespace driver {
namespace {

struct DiffCase {
  const char* what;
  // Kept apart from an empty string: only a missing file gets the "--- /dev/null" header, an empty
  // one is still named "a/...".
  std::optional<std::string> before;  // none: no such file
  std::string after;
  std::string name;
  // Compared whole, headers included; empty when both texts are equal, since then not even the
  // headers are written.
  std::string diff;
};

// Each case goes through the whole writer, so a change to the anchor matching, the joining of
// hunks or the quoting of names shows up here as different bytes.
TEST(UnifiedDiffTest, WritesWhatPatchReads) {
  // Two cases sit on either side of the limit for joining hunks, twice the three lines of context.
  // In the first, the changes are at old lines [0, 1) and [7, 8): 7 - 1 = 6 still fits, so one
  // hunk holds both. In the second, the later change begins at 8, and 8 - 1 = 7 splits them. For
  // the moved block, the ids pair up as b, c, a in the new order; b and c make the longest
  // increasing chain, so a is removed and added again.
  const std::vector<DiffCase> cases = {
      {"a new file", std::nullopt, "[a]\n1\n", "a_Anims.ini",
       "--- /dev/null\n+++ b/a_Anims.ini\n@@ -0,0 +1,2 @@\n+[a]\n+1\n"},
      {"the same bytes", "[a]\n1\n", "[a]\n1\n", "a_Anims.ini", ""},
      {"a block between two, three lines of context before it and two after",
       "[a]\n1\n2\n3\n4\n[c]\n5\n", "[a]\n1\n2\n3\n4\n[b]\nx\n[c]\n5\n", "a_Anims.ini",
       "--- a/a_Anims.ini\n+++ b/a_Anims.ini\n@@ -3,5 +3,7 @@\n 2\n 3\n 4\n+[b]\n+x\n [c]\n 5\n"},
      {"changes six equal lines apart share a hunk", "0\n[1]\n[2]\n[3]\n[4]\n[5]\n[6]\n7\n",
       "x\n[1]\n[2]\n[3]\n[4]\n[5]\n[6]\ny\n", "f",
       "--- a/f\n+++ b/f\n@@ -1,8 +1,8 @@\n-0\n+x\n [1]\n [2]\n [3]\n [4]\n [5]\n [6]\n-7\n+y\n"},
      {"seven apart, two hunks", "0\n[1]\n[2]\n[3]\n[4]\n[5]\n[6]\n[7]\n8\n",
       "x\n[1]\n[2]\n[3]\n[4]\n[5]\n[6]\n[7]\ny\n", "f",
       "--- a/f\n+++ b/f\n@@ -1,4 +1,4 @@\n-0\n+x\n [1]\n [2]\n [3]\n"
       "@@ -6,4 +6,4 @@\n [5]\n [6]\n [7]\n-8\n+y\n"},
      {"between two ids every line of the gap changes", "[a]\n1\n2\n3\n[b]\n",
       "[a]\n1\nx\n3\n[b]\n", "f",
       "--- a/f\n+++ b/f\n@@ -1,5 +1,5 @@\n [a]\n 1\n-2\n+x\n 3\n [b]\n"},
      {"CR LF lines keep their CR", "[a]\r\n", "[a]\r\n[b]\r\n", "a_Anims.ini",
       "--- a/a_Anims.ini\n+++ b/a_Anims.ini\n@@ -1 +1,2 @@\n [a]\r\n+[b]\r\n"},
      {"a last line without its line feed", "[a]\nold", "[a]\nnew\n", "f",
       "--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n [a]\n-old\n\\ No newline at end of file\n+new\n"},
      {"a file emptied", "x\n", "", "f", "--- a/f\n+++ b/f\n@@ -1 +0,0 @@\n-x\n"},
      {"a moved block: the longest chain of ids stays, the other moves", "[a]\n1\n[b]\n2\n[c]\n3\n",
       "[b]\n2\n[c]\n3\n[a]\n1\n", "f",
       "--- a/f\n+++ b/f\n@@ -1,6 +1,6 @@\n-[a]\n-1\n [b]\n 2\n [c]\n 3\n+[a]\n+1\n"},
      {"a name with a blank ends in a tab", "x\n", "y\n", "g/a name",
       "--- a/g/a name\t\n+++ b/g/a name\t\n@@ -1 +1 @@\n-x\n+y\n"},
      // patch would take the blank for the end of the name, tab or not.
      {"a name ending in a blank is quoted", "x\n", "y\n", "g/name ",
       "--- \"a/g/name \"\n+++ \"b/g/name \"\n@@ -1 +1 @@\n-x\n+y\n"},
      {"a name with a tab or a backslash is quoted", "x\n", "y\n", "x\ty\\z.ini",
       "--- \"a/x\\ty\\\\z.ini\"\n+++ \"b/x\\ty\\\\z.ini\"\n@@ -1 +1 @@\n-x\n+y\n"},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::StringOutput out;
    WriteUnifiedDiff(c.before ? &*c.before : nullptr, c.after, c.name, out);
    // Taken only after the call has returned: the writer buffers its text and hands over the rest
    // when it is destroyed.
    EXPECT_EQ(c.diff, out.Take());
  }
}

}  // namespace
}  // namespace driver
