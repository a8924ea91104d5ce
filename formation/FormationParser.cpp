/*
 * Reads a formation from XML into a Formation object by way of a Xerces DOM. Unless told
 * otherwise, the source is first run through xmllint to resolve its includes; then either that
 * result or an encoded file is parsed, optionally against a schema. The document is walked once
 * per kind of element, and constant tables of member pointers translate names in the XML into the
 * arrays to fill. Players appear there by role name, so the role mapping has to be read before
 * everything that refers to it. Problems while parsing are logged first and end in a single thrown
 * text.
 */
#include "formation/FormationParser.h"

#include "behavior/EncodedXMLFile.h"
#include "behavior/KivNodeFilter.h"
#include "behavior/KivXMLErrorHandler.h"
#include "behavior/LocalEntityResolver.h"
#include "behavior/SchemaGrammarPool.h"
#include "behavior/XMLHelpers.h"
#include "behavior/XercesPlatform.h"
#include "player/Log.h"
#include "player/ThrownText.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNodeIterator.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

using namespace xercesc;

// Uniform number 1..11 by active-role name. Being static, it is shared by all parser objects;
// initPlayerMap writes it and slotOfRole reads it. A role read again replaces its old number.
std::map<std::string, int> FormationParser::playerMap;

namespace {

char const* const READ_FUNCTION = "readFormationFile";
char const* const SCHEMA_NAME = "kiv-formation.xsd";

// Calls `visit` for every element below `start` (itself included) that `filter`
// accepts, in document order, until `visit` returns false.
template <typename Visit>
void forEachAccepted(DOMDocument* document, DOMNode* start, KivNodeFilter& filter, Visit visit) {
  if (document == nullptr || start == nullptr) return;
  DOMNodeIterator* iterator = document->createNodeIterator(start, DOMNodeFilter::SHOW_ELEMENT, &filter, true);
  // Releases the iterator on every way out, including an early return or an exception from
  // `visit`. The iterator only points to the filter, which therefore has to outlive it; the
  // callers keep it as a local.
  struct Release {
    DOMNodeIterator* iterator;
    ~Release() { iterator->release(); }
  } release{iterator};
  for (DOMNode* node = iterator->nextNode(); node != nullptr; node = iterator->nextNode()) {
    // Ends this walk only. A visitor that wants to stop an enclosing walk as well has to pass that
    // on itself, as the zone readers do through `result`.
    if (!visit(node)) return;
  }
}

// Every element named `tag` anywhere below `start`.
template <typename Visit>
void forEachElementNamed(DOMDocument* document, DOMNode* start, char const* tag, Visit visit) {
  KivNodeFilter filter;
  filter.byTagName = true;
  filter.tagName = tag;
  forEachAccepted(document, start, filter, visit);
}

// Every direct child of `parent` named `tag`.
template <typename Visit>
void forEachChildNamed(DOMDocument* document, DOMNode* parent, char const* tag, Visit visit) {
  KivNodeFilter filter;
  filter.byTagName = true;
  filter.tagName = tag;
  // The iterator still runs through the whole subtree; this restriction makes the filter reject
  // deeper elements of the same name.
  filter.restrictToParent = true;
  filter.parentNode = parent;
  forEachAccepted(document, parent, filter, visit);
}

std::string attributeText(DOMNode* element, char const* name) {
  return xmlChToString(getAttributeValue(element, name));
}

double attributeNumber(DOMNode* element, char const* name) {
  return xmlChToDouble(getAttributeValue(element, name));
}

// The point given by the `x` and `y` attributes of `element`.
Vector pointOf(DOMNode* element) { return Vector(attributeNumber(element, "x"), attributeNumber(element, "y")); }

void configure(XercesDOMParser& parser, bool validateFiles) {
  parser.setDoNamespaces(true);
  // Schema processing and validation are switched together. Without them the document must still
  // be well-formed, but its structure is not checked against the schema.
  parser.setDoSchema(validateFiles);
  parser.setValidationScheme(validateFiles ? AbstractDOMParser::Val_Always : AbstractDOMParser::Val_Never);
  parser.setValidationSchemaFullChecking(validateFiles);
}

// Runs xmllint with the given arguments and waits; true only for a normal exit with status 0.
bool runXmllint(std::vector<std::string> const& arguments) {
  std::vector<char*> argv;
  // The pointers borrow the strings in `arguments`, which therefore must stay unchanged until
  // execvp has run.
  for (std::string const& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // execvp finds the end of the argument list by this null pointer.
  argv.push_back(nullptr);
  // Puts text that is still buffered here ahead of anything xmllint prints.
  std::cout.flush();
  std::cerr.flush();
  pid_t const child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execvp(argv[0], argv.data());
    // Reached only when xmllint could not be started. _exit skips the exit handlers and stream
    // buffers inherited from the parent, and the non-zero status makes the parent return false.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal can interrupt the wait while the child is still running, so only other errors give
    // up.
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct PositionMapEntry {
  char const* name;
  // Pointer to a whole member array; combined with a Formation object it yields the table that
  // fillVectorArray writes to.
  Vector (Formation::*table)[Formation::SLOTS];
};

// The names are compared exactly with the `name` attribute of a position-map. A map whose name is
// not listed is skipped without a message, so a new position table needs an entry here.
PositionMapEntry const POSITION_MAPS[] = {
    {"kickOffPositionsOurInitiative", &Formation::kickOffPositionsOurInitiative},
    {"kickOffPositionsOpponentInitiative", &Formation::kickOffPositionsOpponentInitiative},
    {"leftCornerPositionsOurInitiative", &Formation::leftCornerPositionsOurInitiative},
    {"rightCornerPositionsOurInitiative", &Formation::rightCornerPositionsOurInitiative},
    {"leftCornerPositionsOpponentInitiative", &Formation::leftCornerPositionsOpponentInitiative},
    {"rightCornerPositionsOpponentInitiative", &Formation::rightCornerPositionsOpponentInitiative},
    {"homePositions", &Formation::homePositions},
    {"goalKickAfterCatchPositionsOurInitiative", &Formation::goalKickAfterCatchPositionsOurInitiative},
    {"goalKickAfterCatchPositionsOurInitiativeBefore", &Formation::goalKickAfterCatchPositionsOurInitiativeBefore},
    {"goalKickAfterCatchPositionsOpponentInitiative", &Formation::goalKickAfterCatchPositionsOpponentInitiative},
    {"goalKickAfterGoalOutPositionsOurInitiative", &Formation::goalKickAfterGoalOutPositionsOurInitiative},
    {"goalKickAfterGoalOutPositionsOurInitiativeBefore",
     &Formation::goalKickAfterGoalOutPositionsOurInitiativeBefore},
    {"goalKickAfterGoalOutPositionsOpponentInitiative", &Formation::goalKickAfterGoalOutPositionsOpponentInitiative},
};

struct ParameterSetEntry {
  char const* name;
  Formation::strategicPositioningStruct Formation::*set;
};

// Works like POSITION_MAPS, but each entry selects a complete parameter set of the formation.
ParameterSetEntry const PARAMETER_SETS[] = {
    {"defensive-SP", &Formation::defensiveSP},
    {"defensive-majority-SP", &Formation::defensiveMajoritySP},
    {"offensive-SP", &Formation::offensiveSP},
    {"penalty-area-positioning-SP", &Formation::penaltyAreaPositioningSP},
    {"goal-support-positioning-SP", &Formation::goalSupportPositioningSP},
    {"kick-in-positioning-opp-opp-half-SP", &Formation::kickInPositioningOppOppHalfSP},
    {"kick-in-positioning-opp-own-half-SP", &Formation::kickInPositioningOppOwnHalfSP},
    {"kick-in-positioning-our-SP", &Formation::kickInPositioningOurSP},
    {"indirect-freekick-positioning-our-SP", &Formation::indirectFreekickPositioningOurSP},
    {"indirect-freekick-positioning-opp-SP", &Formation::indirectFreekickPositioningOppSP},
    {"freekick-positioning-our-SP", &Formation::freekickPositioningOurSP},
    {"freekick-positioning-opp-SP", &Formation::freekickPositioningOppSP},
};

struct ParameterEntry {
  char const* attribute;
  // Selects one array inside a parameter set, so the same list of attributes serves every set.
  double (Formation::strategicPositioningStruct::*values)[Formation::SLOTS];
};

ParameterEntry const PARAMETERS[] = {
    {"base-x", &Formation::strategicPositioningStruct::baseX},
    {"base-y", &Formation::strategicPositioningStruct::baseY},
    {"pivot-x", &Formation::strategicPositioningStruct::pivotX},
    {"pivot-y", &Formation::strategicPositioningStruct::pivotY},
    {"attract-xx", &Formation::strategicPositioningStruct::attractXX},
    {"attract-xy", &Formation::strategicPositioningStruct::attractXY},
    {"attract-yy", &Formation::strategicPositioningStruct::attractYY},
    {"attract-yx", &Formation::strategicPositioningStruct::attractYX},
    {"min-x", &Formation::strategicPositioningStruct::minX},
    {"max-x", &Formation::strategicPositioningStruct::maxX},
    {"min-y", &Formation::strategicPositioningStruct::minY},
    {"max-y", &Formation::strategicPositioningStruct::maxY},
    {"max-x-dist-ahead", &Formation::strategicPositioningStruct::maxXDistAhead},
    {"max-x-dist-behind", &Formation::strategicPositioningStruct::maxXDistBehind},
    {"max-y-dist-above", &Formation::strategicPositioningStruct::maxYDistAbove},
    {"max-y-dist-below", &Formation::strategicPositioningStruct::maxYDistBelow},
};

}  // namespace

void FormationParser::preprocess(std::string const& file, std::string const& dir) {
  std::string const target = dir + "/pp/" + file + ".pp";
  // The process id keeps processes working on the same formation from writing to one temporary
  // file. For dir "conf", file "f.xml" and process 42 the name is conf/pp/f.xml.pp.tmp.42.
  std::string const temporary = target + ".tmp." + std::to_string(static_cast<long>(getpid()));
  // The && leaves the old target alone when xmllint fails. Both names lie in the same folder, so
  // the rename swaps the complete file in at once and a reader never meets a half-written one.
  // --nonet keeps xmllint from fetching anything over the network.
  bool done = runXmllint({"xmllint", "--nonet", "--xinclude", "-o", temporary, dir + "/" + file}) &&
              std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!done) {
    // The result does not matter, as the temporary file may never have been created.
    std::remove(temporary.c_str());
    throwText("Error during preprocessing: " + file + "\n");
  }
}

int FormationParser::readFormationFile(std::string file, std::string dir, Formation& formation, bool useDatFiles,
                                       bool validateFiles, bool skipPP) {
  std::cout << "\nParsing formation in " << dir << "/" << file << "\n" << std::flush;
  // Encoded files are read as they are, and skipPP relies on a .pp file that already exists in the
  // pp folder. A failure in here throws at once, before any of the error handling below.
  if (!useDatFiles && !skipPP) preprocess(file, dir);

  bool failed = false;
  int elementCount = -1;
  {
    // The order of these locals matters, as they are destroyed in reverse: the parser goes first,
    // while the handler and resolver it points to still exist, and the platform goes last. The
    // parser owns the document, so all reading from it has to happen inside this block.
    XercesPlatform const platform(READ_FUNCTION);
    KivXMLErrorHandler errorHandler;
    LocalEntityResolver resolver(LocalEntityResolver::dataFolders(dir), READ_FUNCTION);
    SchemaGrammarPool* const schemas = validateFiles ? SchemaGrammarPool::forReaderFolder(dir, SCHEMA_NAME) : nullptr;
    std::unique_ptr<XercesDOMParser> parser(
        new XercesDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, schemas));
    configure(*parser, validateFiles);
    parser->useCachedGrammarInParse(schemas != nullptr);
    parser->setErrorHandler(&errorHandler);
    parser->setXMLEntityResolver(&resolver);
    errorHandler.resetErrors();
    try {
      parser->resetDocumentPool();
      if (useDatFiles) {
        std::cout << " -decoding & parsing-\n" << std::flush;
        // Has to stay alive until parse returns, because the input source reads directly from its
        // buffer. The final `false` below tells the source not to take ownership of that memory.
        std::string const text = decodeXMLFile(dir + "/pp/" + file + ".dat");
        char const* const systemId = "encodedFormation";
        MemBufInputSource source(reinterpret_cast<XMLByte const*>(text.c_str()), std::strlen(text.c_str()),
                                 systemId, false);
        if (schemas != nullptr) schemas->setDocument(systemId);
        parser->parse(source);
      } else {
        std::string const path = dir + "/pp/" + file + ".pp";
        std::cout << " -standard parsing-\n" << "  parsing " << path << "\n" << std::flush;
        if (schemas != nullptr) schemas->setDocument(path);
        parser->parse(path.c_str());
      }
    } catch (XMLException const& exception) {
      logError(READ_FUNCTION, "Error during parsing: '" + file + "'\n" + xmlChToString(exception.getMessage()));
      failed = true;
    } catch (DOMException const& exception) {
      logError(READ_FUNCTION, "DOM Error during parsing: '" + file + "'\n" + std::to_string(exception.code));
      failed = true;
    } catch (...) {
      // Also catches whatever decodeXMLFile throws, so that a failed decoding takes the same route
      // as a failed parse.
      logError(READ_FUNCTION, "unexpected exception during parsing: '" + file + "'");
      failed = true;
    }

    // Needed besides the catch blocks: an error that the handler only records, or a refused
    // entity, raises no exception here. Such a document is not read into the formation.
    if (errorHandler.sawErrors || resolver.refused()) {
      logError(READ_FUNCTION, "Errors occured during parsing: '" + file + "'");
      failed = true;
    } else if (DOMDocument* document = parser->getDocument()) {
      // The asterisk matches elements of every name; the count is only used for the closing
      // message.
      elementCount = static_cast<int>(document->getElementsByTagName(u"*")->getLength());
      // Non-zero only when the kiv-formation element is not found. Incomplete maps inside it do
      // not make the reading fail.
      if (initFormation(document, document->getDocumentElement(), formation) != 0) {
        logError(READ_FUNCTION, "FormationParser::initFormation war nicht erfolgreich");
        failed = true;
      }
    }
  }

  if (failed) {
    logError(READ_FUNCTION, "no data available - parsing canceled\n");
    // Stands after the block so that parser and platform are already gone when the text is thrown.
    // A caller therefore sees either 0 or an exception, never another return value.
    throwText("im FormationParser ist was schiefgegangen!");
  }
  std::cout << "Parsing of " << file << " successful  -  (" << elementCount << " elements)\n\n" << std::flush;
  return 0;
}

int FormationParser::initFormation(DOMDocument* document, DOMNode* root, Formation& formation) {
  DOMNode* formationElement = findElement(document, root, "kiv-formation");
  if (formationElement == nullptr) return -1;
  // Without the attribute the formation keeps the name it had; the same goes for the type.
  if (XMLCh const* name = getAttributeValue(formationElement, "name")) {
    formation.name = xmlChToString(name);
    std::cout << " > processing Formation '" << formation.name << "'\n" << std::flush;
  }
  if (XMLCh const* type = getAttributeValue(formationElement, "type")) formation.type = xmlChToString(type);

  // Has to come before the walks below: their players carry only an active-role, which slotOfRole
  // looks up in the map filled here.
  initPlayerMap(document, root, formation);

  // Maps are found at any depth and handled in document order. If a name occurs twice, the later
  // positions replace the earlier ones slot by slot, whereas zone and attention entries are
  // appended.
  forEachElementNamed(document, root, "position-map", [&](DOMNode* map) {
    std::string const name = attributeText(map, "name");
    for (PositionMapEntry const& entry : POSITION_MAPS) {
      if (name == entry.name) fillVectorArray(document, map, formation.*entry.table);
    }
    return true;
  });
  forEachElementNamed(document, root, "bisector-zone-map", [&](DOMNode* map) {
    std::string const name = attributeText(map, "name");
    if (name == "clearBallZones") fillBisectorZoneList(document, map, formation.clearBallZones);
    if (name == "preferredPassDir") fillBisectorZoneList(document, map, formation.preferredPassDirZones);
    return true;
  });
  forEachElementNamed(document, root, "direction-zone-map", [&](DOMNode* map) {
    if (attributeText(map, "name") == "preferredWalkDir")
      fillDirectionZoneList(document, map, formation.preferredWalkDirZones);
    return true;
  });
  forEachElementNamed(document, root, "strategic-positioning-parameters", [&](DOMNode* map) {
    std::string const name = attributeText(map, "name");
    for (ParameterSetEntry const& entry : PARAMETER_SETS) {
      // The search goes on after a match, which does no harm because the names in the table
      // differ.
      if (name == entry.name) readSPParams(document, map, formation.*entry.set);
    }
    return true;
  });
  forEachElementNamed(document, root, "attention-map", [&](DOMNode* map) {
    if (attributeText(map, "name") == "standard") fillAttentionList(document, map, formation.attentionLists);
    return true;
  });
  return 0;
}

int FormationParser::initPlayerMap(DOMDocument* document, DOMNode* root, Formation& formation) {
  DOMNode* mapping = findElement(document, root, "role-mapping");
  if (mapping == nullptr) return -1;
  forEachChildNamed(document, mapping, "player", [&](DOMNode* player) {
    int const number = xmlChToInt(getAttributeValue(player, "player-number"));
    std::string const role = attributeText(player, "active-role");
    // Protects the arrays indexed with number - 1 below. A rejected player does not enter
    // playerMap either, so this entry does not make its role known to the later maps.
    if (number < 1 || number > Formation::SLOTS) {
      logError("initPlayerMap", "player-number = " + std::to_string(number) + " of role " + role +
                                    " out of range  --> ignored !");
      return true;
    }
    RoleType const roleType(attributeText(player, "role-type"), attributeText(player, "role-task"),
                            attributeText(player, "role-pos"), attributeText(player, "role-side"));
    // The map keeps the uniform number, the arrays use the slot: number 5 is stored as 5 here and
    // fills index 4.
    playerMap[role] = number;
    formation.roleTypes[number - 1] = roleType;
    formation.roleFiles[number - 1] = attributeText(player, "role-file");
    return true;
  });
  return 0;
}

// Turns a role name into an array index 0..10, or logs and returns -1, which callers must check
// before indexing. `function` is the name of the caller for the log.
int FormationParser::slotOfRole(std::string const& role, char const* function) {
  auto const found = playerMap.find(role);
  if (found == playerMap.end() || found->second < 1 || found->second > Formation::SLOTS) {
    logError(function, "unknown active-role '" + role + "'  --> ignored !");
    return -1;
  }
  return found->second - 1;
}

int FormationParser::fillVectorArray(DOMDocument* document, DOMNode* map, Vector* table) {
  int result = 0;
  forEachChildNamed(document, map, "player", [&](DOMNode* player) {
    int const slot = slotOfRole(attributeText(player, "active-role"), "fillVectorArray");
    DOMNode* position = findElement(document, player, "position");
    if (position == nullptr) {
      // Ends the walk over this map. Slots filled before keep their new positions, later players
      // are not read, and initFormation ignores the result.
      result = -1;
      return false;
    }
    // An unknown role costs only its own entry; the walk continues with the next player.
    if (slot >= 0) table[slot] = pointOf(position);
    return true;
  });
  return result;
}

int FormationParser::fillBisectorZoneList(DOMDocument* document, DOMNode* map,
                                          std::list<Formation::bisectorZoneStruct>* lists) {
  int result = 0;
  forEachChildNamed(document, map, "player", [&](DOMNode* player) {
    int const slot = slotOfRole(attributeText(player, "active-role"), "fillBisectorZoneList");
    forEachChildNamed(document, player, "item", [&](DOMNode* item) {
      DOMNode* zone = findElement(document, item, "zone");
      DOMNode* lowerLeft = findElement(document, zone, "lower-left");
      DOMNode* upperRight = findElement(document, zone, "upper-right");
      DOMNode* leftPosition = findElement(document, item, "left-position");
      DOMNode* rightPosition = findElement(document, item, "right-position");
      if (lowerLeft == nullptr || upperRight == nullptr || leftPosition == nullptr || rightPosition == nullptr) {
        result = -1;
        return false;
      }
      // The values follow the member order of bisectorZoneStruct. Appending keeps the document
      // order, which matters where zones overlap, since a look-up takes the first one containing
      // the point.
      if (slot >= 0)
        lists[slot].push_back({pointOf(lowerLeft), pointOf(upperRight), pointOf(leftPosition), pointOf(rightPosition)});
      return true;
    });
    // Returning false from the item walk stops only that walk; this carries the stop on to the
    // remaining players.
    return result == 0;
  });
  return result;
}

int FormationParser::fillDirectionZoneList(DOMDocument* document, DOMNode* map,
                                           std::list<Formation::directionZoneStruct>* lists) {
  int result = 0;
  forEachChildNamed(document, map, "player", [&](DOMNode* player) {
    int const slot = slotOfRole(attributeText(player, "active-role"), "fillDirectionZoneList");
    forEachChildNamed(document, player, "item", [&](DOMNode* item) {
      DOMNode* zone = findElement(document, item, "zone");
      DOMNode* lowerLeft = findElement(document, zone, "lower-left");
      DOMNode* upperRight = findElement(document, zone, "upper-right");
      if (lowerLeft == nullptr || upperRight == nullptr) {
        // As with the bisector zones, an incomplete zone ends the whole map, and the zones already
        // appended stay.
        result = -1;
        return false;
      }
      if (slot >= 0) lists[slot].push_back({pointOf(lowerLeft), pointOf(upperRight), attributeNumber(item, "direction")});
      return true;
    });
    return result == 0;
  });
  return result;
}

int FormationParser::readSPParams(DOMDocument* document, DOMNode* map, Formation::strategicPositioningStruct& set) {
  forEachChildNamed(document, map, "player", [&](DOMNode* player) {
    int const slot = slotOfRole(attributeText(player, "active-role"), "readSPParams");
    if (slot < 0) return true;
    // Writes the player's column in all 16 arrays of the set: for uniform number 7, base-x goes to
    // baseX[6], base-y to baseY[6] and so on.
    for (ParameterEntry const& parameter : PARAMETERS) (set.*parameter.values)[slot] = attributeNumber(player, parameter.attribute);
    return true;
  });
  return 0;
}

int FormationParser::fillAttentionList(DOMDocument* document, DOMNode* map, std::vector<PLAYER_ID>* lists) {
  forEachChildNamed(document, map, "player", [&](DOMNode* player) {
    int const slot = slotOfRole(attributeText(player, "active-role"), "fillAttentionList");
    if (slot < 0) return true;
    forEachChildNamed(document, player, "attention-to", [&](DOMNode* attention) {
      int const target = slotOfRole(attributeText(attention, "active-role"), "fillAttentionList");
      // Own players have the ids 12..22, so slot and id differ by 12: uniform number 9 is slot 8
      // and id 20. An unknown target is left out and the rest of the list is still read; repeated
      // targets are kept.
      if (target >= 0) lists[slot].push_back(static_cast<PLAYER_ID>(target + 12));
      return true;
    });
    return true;
  });
  return 0;
}
