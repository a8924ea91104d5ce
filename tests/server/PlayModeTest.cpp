/*
 * These tests check the two-way translation between PLAY_MODE values and their names, which both
 * go through the static map PlayMode::thePlayModeMap. Names are looked up in upper case, so the
 * server's lower-case words are found too. A failed lookup in either direction gives a fallback
 * value and one error line on stderr, whose text includes the player number kept in the Log
 * singleton.
 */
#include "player/Log.h"
#include "server/PlayMode.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlayMode, MapHoldsEveryNameFilledBeforeMain) {
  ASSERT_EQ(PlayMode::thePlayModeMap.size(), 54u);
  // The entries are ordered by name, not by enum value, so the alphabetically first name leads.
  EXPECT_EQ(PlayMode::thePlayModeMap.begin()->first, "BACK_PASS_L");
  // A round trip over the whole enum: value to name, then name back to value. Together with the
  // size check it shows that no two values share a name. at() throws if a name is missing from the
  // map.
  for (int mode = BEFORE_KICK_OFF; mode <= UNDEF_PLAY_MODE; ++mode) {
    std::string const name = PlayMode::getStringFromPlayMode(static_cast<PLAY_MODE>(mode));
    EXPECT_EQ(PlayMode::thePlayModeMap.at(name), mode) << name;
  }
}

TEST(PlayMode, ServerWordsInAnyCase) {
  struct Case {
    const char* word;
    PLAY_MODE mode;
  } const cases[] = {
      {"before_kick_off", BEFORE_KICK_OFF},
      {"time_over", TIME_OVER},
      {"play_on", PLAY_ON},
      {"Play_On", PLAY_ON},
      {"PLAY_ON", PLAY_ON},
      {"kick_off_r", KICK_OFF_R},
      {"foul_multiple_attack_l", FOUL_MULTIPLE_ATTACK_L},
      {"back_pass_l", BACK_PASS_L},
      {"penalty_score_r", PENALTY_SCORE_R},
      {"goalie_catch_ball_l", GOALIE_CATCH_BALL_L},
      {"catch_ball_and_free_kick_r", CATCH_BALL_AND_FREE_KICK_R},
      {"undef_play_mode", UNDEF_PLAY_MODE},
  };
  // Fixes the numbering at compile time: GOALIE_CATCH_BALL_L follows PENALTY_SCORE_R directly, and
  // UNDEF_PLAY_MODE is 53, which makes 54 the first value out of range in NamesOfValues.
  static_assert(PENALTY_SCORE_R == 48 && GOALIE_CATCH_BALL_L == 49 && UNDEF_PLAY_MODE == 53);
  testing::internal::CaptureStderr();
  for (auto const& c : cases) EXPECT_EQ(PlayMode::getPlayModeFromString(c.word), c.mode) << c.word;
  // "undef_play_mode" gives the same value as a failed lookup; only the empty stderr shows that it
  // was found as a regular name.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PlayMode, UnknownAndGarbledWordsGiveUndefWithOneErrorLine) {
  // The word must match as a whole: blanks aren't trimmed, and a missing or additional character
  // makes it unknown. The row with the zero byte has an explicit length of 9, as it would
  // otherwise shrink to the valid "play_on". Bytes above 0x7F pass through the upper-casing
  // unchanged.
  struct Case {
    std::string word;
    std::string upper;
  } const cases[] = {
      {"half_time", "HALF_TIME"},
      {"yellow_card_l_5", "YELLOW_CARD_L_5"},
      {"", ""},
      {"play_o", "PLAY_O"},
      {"play_on ", "PLAY_ON "},
      {" play_on", " PLAY_ON"},
      {"play_on)", "PLAY_ON)"},
      {std::string("play_on\0x", 9), std::string("PLAY_ON\0X", 9)},
      {"pl\xC3\xA4y_on", "PL\xC3\xA4Y_ON"},
      {"\xFF\x80", "\xFF\x80"},
      {std::string(5000, 'k'), std::string(5000, 'K')},
  };
  // The error line contains this number, and the singleton may still hold a value from another
  // test.
  Log::instance()->playerNumber = 0;
  for (auto const& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlayMode::getPlayModeFromString(c.word), UNDEF_PLAY_MODE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "EE: player(0) function(getEnumFromString) : " + c.upper +
                  " has no corresponding type in PlayMode::thePlayModeMap\n");
  }
}

TEST(PlayMode, NamesOfValues) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(PlayMode::getStringFromPlayMode(PLAY_ON), "PLAY_ON");
  EXPECT_EQ(PlayMode::getStringFromPlayMode(CATCH_BALL_AND_FREE_KICK_L), "CATCH_BALL_AND_FREE_KICK_L");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  Log::instance()->playerNumber = 0;
  // One value on either side of the valid range, since the enum ends at 53.
  for (int value : {54, -1}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlayMode::getStringFromPlayMode(static_cast<PLAY_MODE>(value)), "not a known enum");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "EE: player(0) function(getStringFromEnum) : type " + std::to_string(value) +
                  " in PlayMode::thePlayModeMap not found\n");
  }
}
