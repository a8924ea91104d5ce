#ifndef KIV_FORMATION_FORMATIONPARSER_H
#define KIV_FORMATION_FORMATIONPARSER_H

#include "formation/Formation.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <list>
#include <map>
#include <string>
#include <vector>

// Reads a formation file into a Formation. Every failure of preprocessing,
// set-up or parsing ends in a thrown character string; gaps in the content do not.
class FormationParser {
public:
  // dir/file, preprocessed into dir/pp/file.pp (or decoded from dir/pp/file.dat).
  static int readFormationFile(std::string file, std::string dir, Formation& formation, bool useDatFiles,
                               bool validateFiles, bool skipPP);

  static int initFormation(xercesc::DOMDocument* document, xercesc::DOMNode* root, Formation& formation);
  static int initPlayerMap(xercesc::DOMDocument* document, xercesc::DOMNode* root, Formation& formation);
  static int fillVectorArray(xercesc::DOMDocument* document, xercesc::DOMNode* map, Vector* table);
  static int fillBisectorZoneList(xercesc::DOMDocument* document, xercesc::DOMNode* map,
                                  std::list<Formation::bisectorZoneStruct>* lists);
  static int fillDirectionZoneList(xercesc::DOMDocument* document, xercesc::DOMNode* map,
                                   std::list<Formation::directionZoneStruct>* lists);
  static int readSPParams(xercesc::DOMDocument* document, xercesc::DOMNode* map,
                          Formation::strategicPositioningStruct& set);
  static int fillAttentionList(xercesc::DOMDocument* document, xercesc::DOMNode* map,
                               std::vector<PLAYER_ID>* lists);

  // Active-role name -> uniform number 1..11, kept for the whole process.
  static std::map<std::string, int> playerMap;

private:
  FormationParser() = delete;

  // Runs xmllint over dir/file into dir/pp/file.pp (through a temporary file), never over the network.
  static void preprocess(std::string const& file, std::string const& dir);
  // Slot 0..10 of a role of the role mapping; -1 and an error line of `function` otherwise.
  static int slotOfRole(std::string const& role, char const* function);
};

#endif
