// Datagrams from the debugging tool: the head every datagram is read by and the
// situation a SITUATION datagram carries, read from a block of exactly the
// input's size. A situation read as valid is written back as the player sends
// it and must read again, to the same bytes.
#include "debugtool/QorRecords.h"
#include "debugtool/QorWire.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "worldmodel/Situation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The situation as a tool's SITUATION datagram: header, step, record.
std::string asToolDatagram(Situation const& situation, std::int16_t agent, unsigned int step) {
  std::unique_ptr<char[]> area(new char[qor::AREA_SIZE]);
  char* cursor = area.get();
  unsigned int length = 0;
  qor::addHeader(qor::SITUATION, agent, cursor, length);
  qor::addUnsignedInt(step, cursor, length);
  qor::addSituation(situation, cursor, length);
  if (length > qor::AREA_SIZE) std::abort();
  return std::string(area.get(), length);
}

qor::ToolSituation readFromExactBlock(std::string const& bytes, Situation& situation) {
  std::unique_ptr<char[]> block(new char[bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return qor::readToolSituation(block.get(), bytes.size(), situation);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size > qor::MAXMESG) return 0;
  char const* const bytes = reinterpret_cast<char const*>(data);
  qor::DatagramHead const head = qor::readDatagramHead(bytes, size);
  if (head.hasHeader != (size >= qor::HEADER_SIZE) || head.hasStep != (size >= qor::STEP_MESSAGE_SIZE)) {
    std::abort();
  }
  Situation situation(0, 0, PLAY_ON);
  if (qor::readToolSituation(bytes, size, situation) != qor::ToolSituation::VALID) return 0;

  std::string const written = asToolDatagram(situation, head.agent, head.step);
  Situation again(0, 0, PLAY_ON);
  if (readFromExactBlock(written, again) != qor::ToolSituation::VALID) std::abort();
  if (asToolDatagram(again, head.agent, head.step) != written) std::abort();
  return 0;
}
