/*
 * Loads a schema once into a locked Xerces grammar pool and hands the grammar out only to
 * documents that name the same file. forReaderFolder finds or creates the pool by resolved path,
 * load parses the schema under strict conditions, and retrieveGrammar later answers the parser's
 * requests. setDocument must be called before each parse, because relative schema locations are
 * resolved against that document.
 */
#include "behavior/SchemaGrammarPool.h"

#include "behavior/LocalEntityResolver.h"
#include "behavior/XMLHelpers.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLSchemaDescription.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/IOException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLString.hpp>

#include <map>
#include <memory>

using namespace xercesc;
namespace fs = std::filesystem;

namespace {

// Notes whether the schema's parse said anything at all.
class Diagnostics : public ErrorHandler {
public:
  // Even a warning counts, so a schema that parses with remarks is not kept.
  void warning(SAXParseException const&) override { seen = true; }
  void error(SAXParseException const&) override { seen = true; }
  void fatalError(SAXParseException const&) override { seen = true; }
  void resetErrors() override { seen = false; }
  bool seen = false;
};

// A schema to be kept names nothing else: every resource it names is refused.
class NoResources : public XMLEntityResolver {
public:
  InputSource* resolveEntity(XMLResourceIdentifier* resource) override {
    // Set before the throw, so that load learns of the refusal even if the parser handles the
    // exception itself.
    refused = true;
    ThrowXML1(IOException, XMLExcepts::File_CouldNotOpenFile, resource->getSystemId());
  }
  bool refused = false;
};

// The pools of the process by schema path; keeps the platform set up while any may be used.
class Pools {
public:
  Pools() { XMLPlatformUtils::Initialize(); }
  ~Pools() {
    // The grammars must be released while the platform still exists, hence before Terminate.
    pools_.clear();
    XMLPlatformUtils::Terminate();
  }
  Pools(Pools const&) = delete;
  Pools& operator=(Pools const&) = delete;

  std::unique_ptr<SchemaGrammarPool>& of(fs::path const& schema) { return pools_[schema]; }

private:
  std::map<fs::path, std::unique_ptr<SchemaGrammarPool>> pools_;
};

}  // namespace

SchemaGrammarPool* SchemaGrammarPool::forReaderFolder(std::string const& dir, std::string const& name) {
  fs::path const schema = LocalEntityResolver::localPath((fs::path(dir) / ".." / "schema" / name).string(), "");
  if (schema.empty()) return nullptr;
  static Pools pools;
  std::unique_ptr<SchemaGrammarPool>& pool = pools.of(schema);
  if (pool == nullptr) {
    auto loaded = std::make_unique<SchemaGrammarPool>(schema);
    // The entry stays null when loading fails, so the next request tries again.
    if (!loaded->load()) return nullptr;
    pool = std::move(loaded);
  }
  return pool.get();
}

SchemaGrammarPool::SchemaGrammarPool(fs::path schema) : XMLGrammarPoolImpl(), schema_(std::move(schema)) {}

bool SchemaGrammarPool::load() {
  Diagnostics diagnostics;
  NoResources resolver;
  Grammar* grammar = nullptr;
  try {
    // Passing this as the grammar pool, together with the true given to loadGrammar, places the
    // grammar here, where it outlives the local parser.
    XercesDOMParser parser(nullptr, XMLPlatformUtils::fgMemoryManager, this);
    parser.setDoNamespaces(true);
    parser.setDoSchema(true);
    parser.setValidationSchemaFullChecking(true);
    parser.setErrorHandler(&diagnostics);
    parser.setXMLEntityResolver(&resolver);
    // Text from transcode has to be given back through XMLString::release, which the deleter does
    // even when parsing throws.
    std::unique_ptr<XMLCh[], void (*)(XMLCh*)> const path(XMLString::transcode(schema_.c_str()),
                                                           [](XMLCh* text) { XMLString::release(&text); });
    LocalFileInputSource const source(path.get());
    grammar = parser.loadGrammar(source, Grammar::SchemaGrammarType, true);
  } catch (...) {
    return false;
  }
  if (grammar == nullptr || diagnostics.seen || resolver.refused) return false;
  // From here on the pool takes no further grammars, so later documents cannot add theirs.
  lockPool();
  return true;
}

Grammar* SchemaGrammarPool::retrieveGrammar(XMLGrammarDescription* const description) {
  if (description == nullptr || description->getGrammarType() != Grammar::SchemaGrammarType) return nullptr;
  // The type test above is what permits this cast.
  RefArrayVectorOf<XMLCh> const* const hints = static_cast<XMLSchemaDescription*>(description)->getLocationHints();
  if (hints == nullptr) return nullptr;
  for (XMLSize_t i = 0; i < hints->size(); ++i) {
    // One matching location is enough; the base class then does the actual lookup, and a null
    // result leaves the loading to the parser.
    if (LocalEntityResolver::localPath(xmlChToString(hints->elementAt(i)), document_) == schema_) {
      return XMLGrammarPoolImpl::retrieveGrammar(description);
    }
  }
  return nullptr;
}
