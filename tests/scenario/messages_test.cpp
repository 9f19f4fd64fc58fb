/*
 * Checks the message files of the players on a real file system: text is appended to a file named
 * by the TMP prefix, the player number and .TMP, and clearing deletes such files along with the
 * KWZ.TMP guard. The fixture helpers make a new MessageFiles for each call, so appended text has
 * to survive on disk, and a test that needs a prefix sets TMP before calling them.
 */
#include "scenario/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "scenario_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Each test in a fresh folder, with TMP set as the test says and put back
// afterwards.
class MessageFilesTest : public test::InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    const char* old = std::getenv("TMP");
    // An unset TMP and an empty one are different states, so presence is kept apart from the
    // value. The value is copied because a later setenv or unsetenv may invalidate the pointer
    // from getenv.
    hadTmp_ = old != nullptr;
    if (old) oldTmp_ = old;
    unsetenv("TMP");
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMP", oldTmp_.c_str(), 1);
    else
      unsetenv("TMP");
    InTempFolder::TearDown();
  }
  void add(int16_t player, const std::string& text) {
    MessageFiles(t.console()).ADDMSG2(player, text);
  }
  void clear() { MessageFiles(t.console()).clearTemporaryFiles(); }

  testing::TestRuntime t;

 private:
  bool hadTmp_ = false;
  std::string oldTmp_;
};

TEST_F(MessageFilesTest, MessagesAreAppendedAsLinesToThePlayersFile) {
  add(3, "A");
  add(3, "B");
  add(0, "zero");
  add(-2, "minus");
  add(32767, "top");
  add(-32768, "bottom");
  EXPECT_EQ(readText("3.TMP"), "A\r\nB\r\n");
  EXPECT_EQ(readText("0.TMP"), "zero\r\n");
  EXPECT_EQ(readText("-2.TMP"), "minus\r\n");
  // The names are in byte order, not by number: '.' sorts before '2', so 3.TMP precedes 32767.TMP.
  EXPECT_EQ(files(),
            (std::vector<std::string>{"-2.TMP", "-32768.TMP", "0.TMP", "3.TMP", "32767.TMP"}));
}

TEST_F(MessageFilesTest, ClearingRemovesExactlyTheGuardAndTheMessageFiles) {
  struct Case {
    const char* name;
    bool removed;
  };
  // A number counts only as it would be printed, so 007, +1 and -0 stay, and only from -32768 to
  // 32767. With both 1.TMP and 1.tmp listed, the test needs a file system that tells case apart.
  const std::vector<Case> cases = {
      {"1.TMP", true},      {"0.TMP", true},        {"-2.TMP", true},
      {"12.TMP", true},     {"32767.TMP", true},    {"-32768.TMP", true},
      {"KWZ.TMP", true},    {"NOTES.TMP", false},   {"VXCHAIN.TMP", false},
      {"007.TMP", false},   {"+1.TMP", false},      {"-0.TMP", false},
      {"32768.TMP", false}, {"-32769.TMP", false},  {"1.tmp", false},
      {" 1.TMP", false},    {"1 .TMP", false},      {".TMP", false},
      {"-.TMP", false},     {"1.TMP.bak", false},   {"1.DAT", false},
      {"1.5.TMP", false},   {"KWZ.TMP.old", false}, {"99999999999999999999.TMP", false},
  };
  for (const Case& c : cases) writeText(c.name, "x");
  fs::create_directory("5.TMP");  // a folder is never a message file
  clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(c.name), !c.removed);
  }
  EXPECT_TRUE(fs::is_directory("5.TMP"));
}

TEST_F(MessageFilesTest, ClearingLeavesNoGuardBehindWhenThereWasNone) {
  // The folder starts empty, so a file found afterwards would have been left by clearing itself.
  clear();
  EXPECT_TRUE(files().empty());
}

// The prefix goes in front of the name as it stands: a folder, the start of
// a name, or both.
TEST_F(MessageFilesTest, ThePrefixMayNameAFolder) {
  fs::create_directory("tmp");
  struct Case {
    const char* prefix;
    std::vector<std::string> removed, kept;
  };
  // The guard takes the prefix too, and what follows the prefix must otherwise be a number:
  // tmp/VX4.TMP stays under "tmp/" but goes under "tmp/VX".
  const std::vector<Case> cases = {
      {"tmp/", {"tmp/4.TMP", "tmp/KWZ.TMP"}, {"4.TMP", "tmp/NOTES.TMP", "tmp/VX4.TMP"}},
      {"tmp/VX", {"tmp/VX4.TMP", "tmp/VXKWZ.TMP"}, {"tmp/4.TMP", "tmp/VXNOTES.TMP", "VX4.TMP"}},
      {"VX", {"VX4.TMP", "VX-1.TMP"}, {"4.TMP", "tmp/VX4.TMP", "VXX.TMP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    for (const auto& n : c.removed) writeText(n, "x");
    for (const auto& n : c.kept) writeText(n, "x");
    setenv("TMP", c.prefix, 1);
    add(7, "hello");
    EXPECT_EQ(readText(std::string(c.prefix) + "7.TMP"), "hello\r\n");
    clear();
    EXPECT_FALSE(fs::exists(std::string(c.prefix) + "7.TMP"));
    for (const auto& n : c.removed) EXPECT_FALSE(fs::exists(n)) << n;
    for (const auto& n : c.kept) EXPECT_TRUE(fs::exists(n)) << n;
    // Kept files would otherwise linger into the next case, which runs in the same folder under
    // another prefix.
    for (const auto& n : c.kept) fs::remove(n);
  }
}

TEST_F(MessageFilesTest, APrefixNamingNoFolderClearsNothingAndRaisesNothing) {
  writeText("1.TMP", "x");
  setenv("TMP", "missing/", 1);
  EXPECT_NO_THROW(clear());
  // The unprefixed 1.TMP survives, so a missing folder does not make clearing fall back to the
  // current one.
  EXPECT_EQ(files(), std::vector<std::string>{"1.TMP"});
  EXPECT_FALSE(fs::exists("missing"));
}

TEST(MessageFileNames, AreThePrefixAPrintedSixteenBitNumberAndTmp) {
  EXPECT_TRUE(isMessageFileName("VX12.TMP", "VX"));
  EXPECT_FALSE(isMessageFileName("12.TMP", "VX"));
  EXPECT_FALSE(isMessageFileName("VX.TMP", "VX"));
  EXPECT_TRUE(isMessageFileName("112.TMP", "1"));  // player 12 under prefix "1"
}

}  // namespace
}  // namespace vx
