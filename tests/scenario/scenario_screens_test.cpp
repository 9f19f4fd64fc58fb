// The save and load screens on the test runtime, each test in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string_view>

#include "scenario/scenario_file.h"
#include "scenario_fixture.h"
#include "tests/support/file_permissions.h"

namespace vx {
namespace {

using test::Consoles;
namespace fs = std::filesystem;
using test::sampleScenario;
using testing::runProgram;
using testing::ScriptExhausted;

// The two texts hold bytes outside printable ASCII, which must survive saving and loading.
// PROGMODE 3 keeps a load from going on to the set-up of a new game.
GameState scenario() {
  GameState g = sampleScenario(10, 2, 3);
  g.LOCATION(1, 2) = "\x01\x02\x03\x04";
  g.LOCATION(7, 3) = std::string(30, '\xDB');
  g.PROGMODE = 3;
  return g;
}

// File names in these tests are relative, so they land in the fresh folder that the base class
// makes current.
class ScenarioScreens : public test::InTempFolder {
 protected:
  // Saves a state under a typed name.
  void save(const GameState& g, const std::string& typed) {
    Consoles c;
    // The save screen works on a copy, so the caller's state stays usable as the expected value.
    GameState copy = g;
    c.t.type(typed).enter();
    ScenarioFile(copy, c.rt(), c.standard).VXSAVE();
  }
};

// The typed name is cut to eight characters before .DAT is added, and the load screen hands back
// the cut name without the extension.
TEST_F(ScenarioScreens, SavedScenarioLoadsBackUnderItsEightCharacterName) {
  GameState original = scenario();
  Consoles c;
  c.t.type("SCENARIO12").enter();
  ScenarioFile(original, c.rt(), c.standard).VXSAVE();
  EXPECT_EQ(files(), std::vector<std::string>{"SCENARIO.DAT"});
  EXPECT_EQ(readFile("SCENARIO.DAT"), encodeScenario(original));
  EXPECT_EQ(c.t.row(22), std::string(80, ' '));

  Consoles l;
  GameState loaded;
  loaded.PROGMODE = 3;
  loaded.TURN = 12;
  std::string name = "old";
  // Esc answers the path prompt, which comes before the name.
  l.t.esc().type("SCENARIO12").enter();
  ScenarioFile(loaded, l.rt(), l.standard).VXLOAD(name);
  EXPECT_EQ(name, "SCENARIO");
  EXPECT_EQ(loaded.TURN, 1);
  // Compared in encoded form because the states themselves differ where the file stores nothing,
  // such as index 0 of the arrays.
  EXPECT_EQ(encodeScenario(loaded), encodeScenario(original));
  EXPECT_EQ(loaded.MESSAGE.ubound(), 3);
  EXPECT_EQ(loaded.MESSAGE(1), "");
  EXPECT_EQ(l.t.row(22).substr(0, 23), " Loading: SCENARIO.DAT ");
}

TEST_F(ScenarioScreens, AnEmptyNameSavesNothing) {
  Consoles c;
  GameState g = scenario();
  c.t.enter();
  ScenarioFile(g, c.rt(), c.standard).VXSAVE();
  EXPECT_TRUE(files().empty());
}

// Saving does not shorten an existing file. The bytes of the larger scenario stay behind the new
// ones, and the load still works because decoding ignores whatever follows the last section
// marker.
TEST_F(ScenarioScreens, ASmallerSaveOverALargerFileKeepsItsTailAndLoadsSmall) {
  GameState big = scenario();
  GameState small = sampleScenario(2, 1, 1);
  small.PROGMODE = 3;
  save(big, "SAME");
  save(small, "SAME");
  const std::vector<uint8_t> b = readFile("SAME.DAT"), bigBytes = encodeScenario(big),
                             smallBytes = encodeScenario(small);
  ASSERT_EQ(b.size(), bigBytes.size());
  EXPECT_TRUE(std::equal(smallBytes.begin(), smallBytes.end(), b.begin()));
  EXPECT_TRUE(
      std::equal(b.begin() + smallBytes.size(), b.end(), bigBytes.begin() + smallBytes.size()));

  Consoles l;
  GameState loaded;
  loaded.PROGMODE = 3;
  std::string name;
  l.t.esc().type("SAME").enter();
  ScenarioFile(loaded, l.rt(), l.standard).VXLOAD(name);
  EXPECT_EQ(encodeScenario(loaded), smallBytes);
}

// The path goes in front of the name as typed, blanks at both ends removed;
// Esc in the path field leaves the path empty.
TEST_F(ScenarioScreens, ThePathIsPutInFrontOfTheName) {
  fs::create_directory("SCEN");
  struct Case {
    const char* name;
    std::string typed;  // ending in Enter, or "\x1b" for Esc
    std::string fullName;
  };
  const std::vector<Case> cases = {
      {"folder with separator", "SCEN/\r", "SCEN/ALPHA.DAT"},
      {"no separator added", "SCEN\r", "SCENALPHA.DAT"},
      {"blanks around", "  SCEN/\r", "SCEN/ALPHA.DAT"},
      {"Enter at once", "\r", "ALPHA.DAT"},
      {"Esc after typing", "SCEN/\x1b", "ALPHA.DAT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState g = sampleScenario(2, 1, 1);
    // The length of the full name serves as a mark in the file: 14 for SCEN/ALPHA.DAT, 13 for
    // SCENALPHA.DAT, 9 for ALPHA.DAT. None equals the sample's own 2317, so the loaded value ties
    // the state to this file.
    g.STARDATE = static_cast<int16_t>(k.fullName.size());
    save(g, "X");
    fs::rename("X.DAT", k.fullName);
    Consoles c;
    GameState loaded;
    loaded.PROGMODE = 3;
    std::string name;
    // The typed path carries its own Enter or Esc, so only the name needs one here.
    c.t.type(k.typed).type("ALPHA").enter();
    ScenarioFile(loaded, c.rt(), c.standard).VXLOAD(name);
    EXPECT_EQ(name, "ALPHA");
    EXPECT_EQ(loaded.STARDATE, static_cast<int16_t>(k.fullName.size()));
    // The whole row is compared, padded to 80 columns, so remains of the prompt would fail the
    // test.
    EXPECT_EQ(c.t.row(22), (" Loading: " + k.fullName + std::string(80, ' ')).substr(0, 80));
    // Two cases use the same full name, and a file left behind could satisfy a later one.
    fs::remove(k.fullName);
  }
}

TEST_F(ScenarioScreens, ThePathIsAskedOnceAndTheFirstNamePromptBeeps) {
  Consoles c;
  GameState g;
  std::string name;
  c.t.esc();
  // The script ends after Esc, so the name prompt finds no key and throws. That freezes the screen
  // at the moment to be checked.
  EXPECT_THROW(ScenarioFile(g, c.rt(), c.standard).VXLOAD(name), ScriptExhausted);
  EXPECT_EQ(c.t.tones().size(), 1u);
  EXPECT_EQ(c.t.row(22).substr(0, 26), " Input Scenario Filename? ");
}

TEST_F(ScenarioScreens, AMissingFileIsReportedAndTheNameAskedAgain) {
  Consoles c;
  GameState g;
  std::string name;
  c.t.esc().type("NOPE").enter();
  // The report waits for a key that the script does not have, so it is still on the screen when
  // the exception arrives.
  EXPECT_THROW(ScenarioFile(g, c.rt(), c.standard).VXLOAD(name), ScriptExhausted);
  EXPECT_EQ(c.t.row(22).substr(0, 32), "  File NOPE.DAT does not exist. ");
  EXPECT_TRUE(files().empty());
}

TEST_F(ScenarioScreens, AForeignFileIsReportedLikeAMissingOne) {
  // The first two bytes read as 2, while a scenario file begins with 1.
  writeFile("FOREIGN.DAT", {0x02, 0x00, 0x0F, 0x27});
  writeFile("EMPTY.DAT", {});
  Consoles c;
  GameState g = sampleScenario(2, 1, 1);
  const GameState before = g;
  std::string name;
  // The blank dismisses the report, after which only the name is asked again, not the path.
  c.t.esc().type("FOREIGN").enter().key(" ").type("EMPTY").enter();
  EXPECT_THROW(ScenarioFile(g, c.rt(), c.standard).VXLOAD(name), ScriptExhausted);
  EXPECT_EQ(c.t.row(22).substr(0, 33), "  File EMPTY.DAT does not exist. ");

  // Given up with an empty name: nothing created or changed but TURN.
  Consoles d;
  d.t.esc().type("FOREIGN").enter().key(" ").type("NOPE").enter().key(" ").enter();
  ScenarioFile(g, d.rt(), d.standard).VXLOAD(name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(g.TURN, 1);
  // TURN becomes 1 even when nothing is loaded. Putting it back lets one comparison cover the rest
  // of the state.
  g.TURN = before.TURN;
  EXPECT_TRUE(g == before);
  EXPECT_EQ(files(), (std::vector<std::string>{"EMPTY.DAT", "FOREIGN.DAT"}));
  EXPECT_EQ(readFile("FOREIGN.DAT"), (std::vector<uint8_t>{0x02, 0x00, 0x0F, 0x27}));
}

// A file that begins like a scenario but is damaged ends the program at once,
// without a message, the state and the file as they were.
TEST_F(ScenarioScreens, ADamagedFileEndsTheProgramAtOnce) {
  std::vector<uint8_t> good = encodeScenario(scenario());
  std::vector<uint8_t> negative = good;
  // Bytes 8 and 9 hold the ship count, low byte first, so two bytes of 0xFF read as -1.
  negative[8] = 0xFF;
  negative[9] = 0xFF;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
      {"negative ship count", negative},
  };
  // The cut at 1000 falls inside the first fleet record: with 34 bytes of text the device tables
  // start at 248 and the fleets 748 bytes later, at 996.
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    writeFile("CUT.DAT", bytes);
    Consoles c;
    GameState g = sampleScenario(2, 1, 1);
    g.PROGMODE = 3;
    GameState before = g;
    // TURN is set before the file is read, so it is the one change expected despite the failure.
    before.TURN = 1;
    std::string name;
    c.t.esc().type("CUT").enter();
    auto end = runProgram([&] { ScenarioFile(g, c.rt(), c.standard).VXLOAD(name); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->how, rt::ProgramExit::How::ExitNow);
    EXPECT_TRUE(g == before);
    EXPECT_EQ(readFile("CUT.DAT"), bytes);
  }
}

// Names that are there but not readable files: told and asked again like a
// missing file, and left as they were.
TEST_F(ScenarioScreens, ANameThatIsNoReadableFileIsReportedLikeAMissingOne) {
  // Each entry puts something different under the name X.DAT. The FIFO matters because opening one
  // for reading normally blocks until a writer comes, which would hang the load screen.
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"unreadable file",
       [] {
         // These bytes are the right file tag, so the refusal must come from the missing read
         // permission and not from the contents.
         writeFile("X.DAT", {0x01, 0x00});
         fs::permissions("X.DAT", fs::perms::owner_write);
       }},
      {"directory", [] { fs::create_directory("X.DAT"); }},
      {"FIFO", [] { ASSERT_EQ(::mkfifo("X.DAT", 0600), 0); }},
      {"dangling link", [] { fs::create_symlink("GONE.DAT", "X.DAT"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // symlink_status does not follow links, so the dangling link is seen as a link and not as a
    // missing file.
    const auto kind = fs::symlink_status("X.DAT").type();
    Consoles con;
    GameState g;
    std::string name;
    con.t.esc().type("X").enter();
    {
      // Root is not bound by permission bits, so the unreadable file needs this guard. Its block
      // ends before the checks and the removal.
      testing::HonourFilePermissions asAUser;
      EXPECT_THROW(ScenarioFile(g, con.rt(), con.standard).VXLOAD(name), ScriptExhausted);
    }
    EXPECT_EQ(con.t.row(22).substr(0, 29), "  File X.DAT does not exist. ");
    EXPECT_EQ(fs::symlink_status("X.DAT").type(), kind);
    EXPECT_FALSE(g.LOCATION.dimensioned());
    fs::remove("X.DAT");
  }
}

// A legal scenario file larger than 64 MiB: a 70 by 70 galaxy with 14,000
// bytes of location entries in every quadrant (68.6 MB), written by hand.
TEST_F(ScenarioScreens, AScenarioFileAbove64MBLoads) {
  constexpr int16_t kSide = 70;
  constexpr int16_t kLength = 14000;
  // Byte k of quadrant (x, y)'s text is 1 + (7x + 13y + k) mod 255.
  std::string cycle(kLength + 255, '\0');
  // The bytes run from 1 to 255 and repeat. The 255 extra bytes let a text start at any offset up
  // to 254 and still be 14,000 long; quadrant (1, 1) starts at offset 20, with byte 21.
  for (size_t k = 0; k < cycle.size(); ++k) cycle[k] = static_cast<char>(1 + k % 255);
  auto text = [&cycle](int x, int y) {
    return std::string_view(cycle).substr(static_cast<size_t>((x * 7 + y * 13) % 255), kLength);
  };
  {
    // The enclosing block closes the stream, so everything is written out before the size is
    // checked and the file loaded.
    std::ofstream f("BIG.DAT", std::ios::binary);
    auto put = [&f](int16_t v) {
      const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
      f.write(b, 2);
    };
    for (int16_t v : {FILETAG, int16_t{2431}, kSide, int16_t{0}, int16_t{0}, SECTIONMARK}) put(v);
    for (int x = 1; x <= kSide; ++x)
      for (int y = 1; y <= kSide; ++y) {
        put(kLength);
        f << text(x, y);
      }
    // One marker closes each section: the map, three device tables, distances, directions, fleets
    // and ships. Only the map has contents here.
    for (int i = 0; i < 8; ++i) put(SECTIONMARK);
  }
  // 4,900 quadrants of 14,002 bytes make 68,609,800, against 67,108,864 for 64 MiB.
  ASSERT_GT(fs::file_size("BIG.DAT"), uint64_t{64} << 20);

  Consoles c;
  GameState g;
  g.PROGMODE = 3;
  std::string name;
  c.t.esc().type("BIG").enter();
  auto end = runProgram([&] { ScenarioFile(g, c.rt(), c.standard).VXLOAD(name); });
  ASSERT_FALSE(end.has_value());
  EXPECT_EQ(name, "BIG");
  EXPECT_EQ(g.STARDATE, 2431);
  EXPECT_EQ(g.QUADSIZE, kSide);
  ASSERT_EQ(g.LOCATION.ubound1(), kSide);
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) ASSERT_TRUE(g.LOCATION(x, y) == text(x, y)) << x << ", " << y;
}

TEST_F(ScenarioScreens, DebugWithNoShipsEndsTheProgramAfterTheLoad) {
  GameState empty = sampleScenario(3, 1, 0);
  save(empty, "NOSHIPS");
  for (int16_t debug : {0, 1}) {
    SCOPED_TRACE(debug);
    Consoles c;
    GameState g;
    g.DEBUG = debug;
    g.PROGMODE = 3;
    std::string name;
    c.t.esc().type("NOSHIPS").enter();
    auto end = runProgram([&] { ScenarioFile(g, c.rt(), c.standard).VXLOAD(name); });
    EXPECT_EQ(end.has_value(), debug == 1);
    // Holds in both runs, which shows that the scenario was already in the state when the program
    // ended.
    EXPECT_EQ(g.QUADSIZE, 3);
  }
}

// The clean-up goes by particular names, not by the extension alone, as NOTES.TMP stays. It
// happens even though the empty name then gives up the load.
TEST_F(ScenarioScreens, LoadingClearsTheTemporaryFilesFirst) {
  writeText("1.TMP", "A\r\n");
  writeText("KWZ.TMP", "KWZ\r\n");
  writeText("NOTES.TMP", "keep");
  Consoles c;
  GameState g;
  std::string name = "x";
  c.t.esc().enter();
  ScenarioFile(g, c.rt(), c.standard).VXLOAD(name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(g.TURN, 1);
  EXPECT_EQ(files(), std::vector<std::string>{"NOTES.TMP"});
}

TEST_F(ScenarioScreens, LoadingSetsUpANewGameUnlessProgmodeIsThree) {
  GameState g = scenario();
  g.PROGMODE = 0;
  save(g, "GAME");
  Consoles c;
  GameState loaded;
  std::string name;
  // No players; both fleets' menus hold the computer alone.
  c.t.esc().type("GAME").enter().type("0").enter().enter().enter();
  ScenarioFile(loaded, c.rt(), c.standard).VXLOAD(name);
  // The saved fleets belong to players 1 and 2 and ships 1 and 2 likewise, so the zeros below come
  // from the set-up, not from the file.
  EXPECT_EQ(loaded.TOTPLAYERNUM, 0);
  EXPECT_EQ(loaded.FLEET(1).PLAYER, 0);
  EXPECT_EQ(loaded.FLEET(2).PLAYER, 0);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(loaded.SHIP(j).PLAYER, 0);
  // Decoding a file leaves C undimensioned, so this too is the work of the set-up.
  EXPECT_TRUE(loaded.C.dimensioned());
  // Every key must have been used, which pins the number of prompts.
  EXPECT_TRUE(c.t.scriptDone());
}

}  // namespace
}  // namespace vx
