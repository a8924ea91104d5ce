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

#endif
