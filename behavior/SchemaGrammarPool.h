#ifndef KIV_BEHAVIOR_SCHEMAGRAMMARPOOL_H
#define KIV_BEHAVIOR_SCHEMAGRAMMARPOOL_H

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>

#include <filesystem>
#include <string>

// One XML schema of the team's readers, parsed once per process and kept in a
// locked grammar pool, so that each document naming it is validated without
// reading and parsing the schema again. The pool gives its grammar only to a
// document whose schema location names that very file (resolved as
// LocalEntityResolver resolves it); any other location, and a document naming
// none, is left to the parser, which then reads what the document names through
// its resolver as it does without a pool. Not for use by two parsers at a time.
class SchemaGrammarPool : public xercesc::XMLGrammarPoolImpl {
public:
  // The pool of the schema `name` in the schema folder of the reader folder `dir`
  // (dir/../schema), parsed the first time it is asked for; null while that
  // schema does not parse without any diagnostic (documents then read it
  // themselves). Needs an initialised Xerces platform; holds one until exit.
  static SchemaGrammarPool* forReaderFolder(std::string const& dir, std::string const& name);

  explicit SchemaGrammarPool(std::filesystem::path schema);

  std::filesystem::path const& schema() const { return schema_; }

  // The system id of the document parsed next, against which its schema location is resolved.
  void setDocument(std::string const& systemId) { document_ = systemId; }

  xercesc::Grammar* retrieveGrammar(xercesc::XMLGrammarDescription* const description) override;

private:
  bool load();

  std::filesystem::path schema_;
  std::string document_;
};

#endif
