// The real server and a protocol-12 client after kick-off: a dash with a
// negative power moves nothing (the server's min_dash_power is 0, although its
// server_param tells this client "minpower -100"), while the dash to the rear,
// as the player sends a backward dash, runs the player backwards.
#include "support/RealServer.h"
#include "support/TempDir.h"
#include "support/UdpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

struct Speed {
  double amount;
  double direction;
};

// The speed of the next sense_body, within the deadline.
std::optional<Speed> nextSpeed(UdpClient const& client, std::chrono::seconds deadline) {
  auto const end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    auto const reply = client.receive(std::chrono::milliseconds(200));
    if (!reply || reply->bytes.rfind("(sense_body", 0) != 0) continue;
    std::size_t const at = reply->bytes.find("(speed ");
    Speed speed{};
    if (at != std::string::npos &&
        std::sscanf(reply->bytes.c_str() + at, "(speed %lf %lf)", &speed.amount, &speed.direction) == 2)
      return speed;
  }
  return std::nullopt;
}

// Sends the dash in five cycles and returns the largest speed reported.
std::optional<Speed> fastestAfter(UdpClient const& client, int port, std::string const& dash) {
  std::optional<Speed> fastest;
  for (int cycle = 0; cycle < 5; ++cycle) {
    std::optional<Speed> const speed = nextSpeed(client, std::chrono::seconds(10));
    if (!speed) return fastest;
    if (!fastest || speed->amount > fastest->amount) fastest = speed;
    client.sendText(dash, port);
  }
  std::optional<Speed> const last = nextSpeed(client, std::chrono::seconds(10));
  if (last && (!fastest || last->amount > fastest->amount)) fastest = last;
  return fastest;
}

}  // namespace

TEST(RearDashRealServer, NegativePowerStandsAndTheDashToTheRearRunsBackwards) {
  KIV_LOCATE_REAL_SERVER(where);
  TempDir folder;
  RealServer server(where.program, {false, 300, {}}, folder.path());
  ASSERT_TRUE(server.ready()) << server.startError();

  UdpClient client;
  ASSERT_TRUE(client.sendText("(init Probe (version 12))", server.port()));
  int playerPort = 0;
  auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (playerPort == 0 && std::chrono::steady_clock::now() < end) {
    auto const reply = client.receive(std::chrono::milliseconds(200));
    if (reply && reply->bytes.rfind("(init ", 0) == 0) playerPort = reply->port;
  }
  ASSERT_NE(playerPort, 0) << "no reply to the init";
  ASSERT_TRUE(client.sendText("(move -10 0)", playerPort));
  ASSERT_TRUE(nextSpeed(client, std::chrono::seconds(10)));
  ASSERT_TRUE(server.kickOff());
  // Play runs once the player's speed no longer stays at zero after a dash.
  std::optional<Speed> started;
  for (int attempt = 0; attempt < 50 && !(started && started->amount > 0.05); ++attempt) {
    client.sendText("(dash 100)", playerPort);
    started = nextSpeed(client, std::chrono::seconds(10));
  }
  ASSERT_TRUE(started && started->amount > 0.05) << "the player never ran";
  // Let it come to rest.
  for (int cycle = 0; cycle < 15; ++cycle) nextSpeed(client, std::chrono::seconds(10));

  std::optional<Speed> const negative = fastestAfter(client, playerPort, "(dash -100)");
  ASSERT_TRUE(negative);
  EXPECT_LT(negative->amount, 0.02);

  std::optional<Speed> const rear = fastestAfter(client, playerPort, "(dash 100 180)");
  ASSERT_TRUE(rear);
  EXPECT_GT(rear->amount, 0.1);
  EXPECT_GT(std::fabs(rear->direction), 150.0) << "speed direction " << rear->direction;
}
