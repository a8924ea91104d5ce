// Runs a fuzz target's LLVMFuzzerTestOneInput on files, without libFuzzer: the
// ordinary test build replays the seed corpora and the inputs of faults found
// this way. Arguments: files or folders (every file in them, in name order).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

std::vector<std::filesystem::path> inputsOf(std::filesystem::path const& argument) {
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::is_directory(argument)) {
    for (auto const& entry : std::filesystem::directory_iterator(argument)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else {
    inputs.push_back(argument);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> const found = inputsOf(argv[i]);
    inputs.insert(inputs.end(), found.begin(), found.end());
  }
  if (inputs.empty()) {
    std::cerr << "usage: " << argv[0] << " FILE|FOLDER...  (no input found)\n";
    return 2;
  }
  std::ostream report(std::cout.rdbuf());  // the target may silence std::cout
  if (LLVMFuzzerInitialize != nullptr && LLVMFuzzerInitialize(&argc, &argv) != 0) {
    report << "the target's set-up failed\n";
    return 1;
  }
  for (std::filesystem::path const& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      report << "cannot read " << input.string() << "\n";
      return 1;
    }
    std::vector<std::uint8_t> const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  report << inputs.size() << " inputs replayed\n";
  return 0;
}
