/*
 * Checks the text table in which logErrorsprint compares the newest modelled situation with the
 * ground truth. The fixture sets up a model and opens its error log on a temporary file; a test
 * then prepares both situations, has the table written and reads the file back. The two situations
 * must carry the same time, otherwise a single mismatch line is written instead of a table.
 * errorTableCount numbers the tables and grows with each one written.
 */
#include "WorldModelTestSupport.h"

#include "support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The model-error table, written into a temporary file.
class ModelErrorTest : public WorldModelTestBase {
protected:
  void SetUp() override {
    // The base setup and initModel come first, because the log belongs to the model that is used
    // right after them.
    WorldModelTestBase::SetUp();
    initModel();
    path = dir.write("errors.txt", "");
    model->errorLog.open(path);
    ASSERT_TRUE(model->errorLog.is_open());
  }

  std::string written() {
    // The stream buffers its output, so without the flush the file could still lack the latest
    // table when it is read.
    model->errorLog.flush();
    return dir.read("errors.txt");
  }

  static Player body(PLAYER_ID id, Vector const& pos, Vector const& vel, double faceDir, double bodyDir) {
    Player p = player(id, pos, vel);
    p.faceDir = faceDir;
    p.bodyDir = bodyDir;
    return p;
  }

  // Model and truth of one cycle with the own player and opponent 3 only.
  void twoPlayerScene() {
    Situation& model_ = newest();
    // Removes the players already in the situation, so that the table has exactly the two rows set
    // up below.
    model_.players.clear();
    model_.setPlayer(body(kMe, Vector(1.0, 2.0), Vector(0.5, 0.0), 350.0, 340.0));
    model_.setPlayer(body(OPPONENT_3, Vector(4.0, 6.0), Vector(0.0, 0.0), 0.0, 0.0));
    model_.setBall(ball(Vector(4.0, 2.0), Vector(1.0, 0.0)));

    Situation truth(model_.simStep, model_.time, model_.playMode);
    truth.setPlayer(body(kMe, Vector(1.5, 2.0), Vector(0.0, 0.5), 10.0, 0.0));
    truth.setPlayer(body(OPPONENT_3, Vector(4.0, 3.0), Vector(0.0, 0.0), 0.0, 0.0));
    truth.setBall(ball(Vector(4.0, 2.5), Vector(0.0, 1.0)));
    model->groundTruth = truth;
  }

  static std::string cell(char letter, double value) {
    char text[64];
    // The letter names the column, and the number is padded to eight characters: 20 becomes two
    // tabless parts, the letter and " 20.0000", with the blank filling the width.
    std::snprintf(text, sizeof(text), "\t%c%8.4f", letter, value);
    return text;
  }

  TempDir dir;
  std::string path;
};

std::string const kHeaderEnd = "\n\tBallDist\tDist\t\tPosX\t\tPosY\t\tfDir\t\tbDir\t\tvelAng\t\tvellen\n";
std::string const kBallHeader = "\n\tBPosX\t\tBPosY\t\tBVelAng\t\tBVelLen\t\tOSOUR\t\tOSOPP\n";

TEST_F(ModelErrorTest, TableOfOneCycle) {
  twoPlayerScene();
  Situation const& m = model->situation(0);
  Situation const& t = model->groundTruth;
  // Column a is the distance to the ball within the model: 3 for the own player. Column b runs
  // from the modelled player to the own player's true position, so opponent 3 gets the length of
  // (2.5, 4), 4.7170, and not its own error of 3, which stands in d. Angles are compared across
  // zero: 350 against 10 gives 20. The velocities (0.5, 0) and (0, 0.5) differ by 90 degrees but
  // not in length.
  std::string const expected =
      "Takt\t0\nSimstep\t0" + kHeaderEnd +
      "ID:18\ta  3.0000\tb  0.5000\tc  0.5000\td  0.0000\tf 20.0000\tg 20.0000\th 90.0000\ti  0.0000\n"
      "ID:2\ta  4.0000\tb  4.7170\tc  0.0000\td  3.0000\tf  0.0000\tg  0.0000\th  0.0000\ti  0.0000\n" +
      kBallHeader + "\t\tj  0.0000\tk  0.5000\tl 90.0000\tm  0.0000" +
      cell('n', std::fabs(m.offsideLineX(OWN_TEAM) - t.offsideLineX(OWN_TEAM))) +
      cell('o', std::fabs(m.offsideLineX(OPPONENT_TEAM) - t.offsideLineX(OPPONENT_TEAM))) + "\n\n";
  EXPECT_EQ(stderrOf([&] { model->logErrorsprint(); }), "");
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(model->errorTableCount, 1);
  EXPECT_EQ(expected.find("\te"), std::string::npos);

  // The next table carries the next count.
  model->logErrorsprint();
  std::string const both = written();
  // Eight characters reach just past the count to the start of the next line, which shows that the
  // count is 1 and not the beginning of a longer number.
  EXPECT_EQ(both.substr(expected.size(), 8), "Takt\t1\nS");
  EXPECT_EQ(model->errorTableCount, 2);
}

TEST_F(ModelErrorTest, FullStateTableHasARowPerModelledPlayer) {
  fullStateStruct state;
  state.playMode = "before_kick_off";
  model->setCorrectSituation(state, {}, ballFullStateStruct(), 0);
  model->logErrorsprint();
  std::string const text = written();
  EXPECT_EQ(text.rfind("Takt\t0\nSimstep\t0" + kHeaderEnd, 0), 0u) << text;
  std::size_t rows = 0;
  // Each search starts one character after the last hit, so every row start is counted once. Two
  // full teams give 22.
  for (std::size_t at = text.find("\nID:"); at != std::string::npos; at = text.find("\nID:", at + 1)) ++rows;
  EXPECT_EQ(rows, 22u);
  EXPECT_EQ(text.find("\te"), std::string::npos);
  EXPECT_NE(text.find(kBallHeader), std::string::npos);
}

TEST_F(ModelErrorTest, CycleMismatchWritesOneLine) {
  struct Case {
    int modelTime;
    int truthTime;
  };
  // The truth may lag behind or run ahead, and a time of -1 is a mismatch like any other.
  for (Case const& c : {Case{120, 119}, Case{0, -1}, Case{5, 6}}) {
    SCOPED_TRACE(c.modelTime);
    newest().time = c.modelTime;
    model->groundTruth.time = c.truthTime;
    std::string const before = written();
    model->logErrorsprint();
    EXPECT_EQ(written(), before + "EE Simstep mismatch\n");
    // A mismatch line uses up no table number, so the next real table would still be number 0.
    EXPECT_EQ(model->errorTableCount, 0);
  }
}

TEST_F(ModelErrorTest, PlayerMissingFromTheTruthGivesHugeErrors) {
  twoPlayerScene();
  // This player is added to the model only, so looking it up in the truth finds nothing; it
  // appears as id 8 in message and row.
  newest().setPlayer(body(OPPONENT_9, Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, 0.0));
  std::string const err = stderrOf([&] { model->logErrorsprint(); });
  EXPECT_TRUE(contains(err, "No player with id = 8")) << err;
  std::string const text = written();
  std::size_t const row = text.find("ID:8\t");
  ASSERT_NE(row, std::string::npos);
  std::string const line = text.substr(row, text.find('\n', row) - row);
  // These are the leading digits of the largest double written out in full. The number is far
  // wider than the eight-character field, so no blank separates it from the letter.
  EXPECT_NE(line.find("\tc179769313486231570"), std::string::npos) << line;
  EXPECT_NE(line.find("\tf179769313486231570"), std::string::npos) << line;
}

TEST_F(ModelErrorTest, UnopenedStreamTakesNothing) {
  model->errorLog.close();
  twoPlayerScene();
  EXPECT_EQ(stderrOf([&] { model->logErrorsprint(); }), "");
  // The file keeps the empty content from the setup, and the closed stream causes no message
  // either.
  EXPECT_EQ(written(), "");
}

}  // namespace
