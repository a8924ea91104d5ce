#ifndef KIV_TESTS_REMOTEREFERENCE_H
#define KIV_TESTS_REMOTEREFERENCE_H

#include <string>
#include <vector>

// The ways an XML document can name a resource to be read with it.
enum class ReferenceKind { ExternalDtd, ExternalEntity, SchemaLocation, XInclude };

std::vector<ReferenceKind> allReferenceKinds();
char const* nameOf(ReferenceKind kind);

// `document` (a root element `root` with an xsi:noNamespaceSchemaLocation)
// changed to name `resource` in the way of `kind`:
//   ExternalDtd     <!DOCTYPE root SYSTEM "resource"> before the root element
//   ExternalEntity  an entity declared with SYSTEM "resource", used first in the root element
//   SchemaLocation  the schema location replaced by "resource"
//   XInclude        an xi:include of "resource", first in the root element
// Fails the test (and returns the document unchanged) when it has no such root.
std::string withReference(std::string const& document, std::string const& root, ReferenceKind kind,
                          std::string const& resource);

// One resource a reader must refuse: named by `scheme` (http, ftp) or, with
// the scheme empty, as a local file beside the data folders.
struct RefusedReference {
  ReferenceKind kind;
  std::string scheme;
};

// Every kind by http, and by ftp and as a local file where it matters.
std::vector<RefusedReference> refusedReferences();
std::string describe(RefusedReference const& reference);

class TcpListener;

// The resource a document names for `reference`: the listener's URL, or a copy
// of the shipped schema `schemaFile` (data/schema/) in `dataRoot`/elsewhere.
std::string refusedResource(RefusedReference const& reference, TcpListener const& listener,
                            std::string const& dataRoot, std::string const& schemaFile);

// The line a reader (named by its function) prints for a resource it refuses.
std::string refusalLine(std::string const& function, std::string const& resource);

// How often `line` stands in `text`.
std::size_t occurrences(std::string const& text, std::string const& line);

#endif
