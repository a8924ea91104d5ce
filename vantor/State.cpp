/*
 * Holds the variables that describe a state, all integer or all double, and saves and loads them.
 * The first variable registered decides the kind, and later code casts the variables by it, so the
 * two must stay in agreement. The state owns the variable objects and deletes them on destruction
 * and before a load. A variable's id is its position in the list.
 */
#include "vantor/State.h"

#include <memory>
#include <utility>

#include "vantor/BinaryFile.h"
#include "vantor/VarValuesDouble.h"
#include "vantor/VarValuesInt.h"

namespace {

const int KIND_NONE = 0;
const int KIND_INT = 1;
const int KIND_DOUBLE = 2;

// Smallest variable record: name length and two bounds.
std::int64_t minRecordBytes(int kind) { return kind == KIND_INT ? 4 + 2 * 4 : 4 + 2 * 8; }

}  // namespace

State::State() : kind(KIND_NONE) {}

State::State(FILE* file) : kind(KIND_NONE) { load(file); }

State::~State() { releaseVariables(); }

void State::releaseVariables() {
  for (VarValues* variable : variables) {
    delete variable;
  }
  variables.clear();
}

int State::registerVariable(std::string const& name, int min, int max) {
  if (variables.empty()) {
    kind = KIND_INT;
  } else if (kind != KIND_INT) {
    // Refusing the other type keeps the list uniform; the caller sees -1 instead of an id.
    return -1;
  }
  if (min > max) {
    // Reversed bounds are accepted: 5 and 2 are stored as 2 to 5.
    std::swap(min, max);
  }
  variables.push_back(new VarValuesInt(name, min, max));
  return static_cast<int>(variables.size()) - 1;
}

int State::registerVariable(std::string const& name, double min, double max) {
  if (variables.empty()) {
    kind = KIND_DOUBLE;
  } else if (kind != KIND_DOUBLE) {
    return -1;
  }
  if (min > max) {
    std::swap(min, max);
  }
  variables.push_back(new VarValuesDouble(name, min, max));
  return static_cast<int>(variables.size()) - 1;
}

int State::getVariableId(std::string const& name) const {
  // With duplicate names the first one registered is found.
  for (std::size_t id = 0; id < variables.size(); ++id) {
    if (variables[id]->name == name) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

bool State::save(FILE* file) const {
  if (BinaryFile::writeInt32(file, static_cast<int>(variables.size())) || BinaryFile::writeInt32(file, kind)) {
    return true;
  }
  for (VarValues const* variable : variables) {
    if (variable->save(file)) {
      return true;
    }
  }
  return false;
}

bool State::load(FILE* file) {
  releaseVariables();
  int count = 0;
  int fileKind = KIND_NONE;
  if (BinaryFile::readInt32(file, count) || BinaryFile::readInt32(file, fileKind)) {
    return true;
  }
  kind = fileKind;
  if (count < 0) {
    return true;
  }
  // A kind without a variable type ends the load successfully with an empty list, whatever the
  // count says.
  if (kind != KIND_INT && kind != KIND_DOUBLE) {
    return false;
  }
  return loadVariables(file, count);
}

bool State::loadVariables(FILE* file, int count) {
  // An integer record takes at least 12 bytes and a double record 20, so 10 integer variables need
  // 120 bytes left in the file.
  if (BinaryFile::exceedsFile(file, count, minRecordBytes(kind))) {
    return true;
  }
  for (int i = 0; i < count; ++i) {
    // Owns the new variable until it has loaded, so a failed read frees it; variables read before
    // it stay in the list.
    std::unique_ptr<VarValues> variable;
    if (kind == KIND_INT) {
      variable.reset(new VarValuesInt(std::string(), 0, 0));
    } else {
      variable.reset(new VarValuesDouble(std::string(), 0.0, 0.0));
    }
    if (variable->load(file)) {
      return true;
    }
    variables.push_back(variable.release());
  }
  return false;
}
