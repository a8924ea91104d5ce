/*
 * Builds XML documents that name an outside resource, together with the cases a reader must refuse
 * and the message expected for each. A case from refusedReferences gets its URL or file path from
 * refusedResource, withReference writes that into a document, and refusalLine and occurrences
 * serve to check the reader's output. The functions share no state; only the local-file cases
 * touch the disk.
 */
#include "support/RemoteReference.h"

#include "support/ErrorOutput.h"
#include "support/TcpListener.h"

#include <gtest/gtest.h>

#include <filesystem>

// A new enumerator has to be added here by hand; refusedReferences takes its http cases from this
// list.
std::vector<ReferenceKind> allReferenceKinds() {
  return {ReferenceKind::ExternalDtd, ReferenceKind::ExternalEntity, ReferenceKind::SchemaLocation,
          ReferenceKind::XInclude};
}

char const* nameOf(ReferenceKind kind) {
  switch (kind) {
    case ReferenceKind::ExternalDtd:
      return "external DTD";
    case ReferenceKind::ExternalEntity:
      return "external entity";
    case ReferenceKind::SchemaLocation:
      return "schema location";
    case ReferenceKind::XInclude:
      return "XInclude";
  }
  // Reached only by a value outside the enumerators. Without a default label, compilers can warn
  // when a case is missing above.
  return "?";
}

std::string withReference(std::string const& document, std::string const& root, ReferenceKind kind,
                          std::string const& resource) {
  // The blank after the name keeps root "team" from matching "<teams ...". It also means that the
  // root needs at least one attribute.
  std::size_t const rootStart = document.find("<" + root + " ");
  std::size_t const rootEnd = rootStart == std::string::npos ? rootStart : document.find('>', rootStart);
  std::string const schemaAttribute = "xsi:noNamespaceSchemaLocation=\"";
  std::size_t const schemaStart = document.find(schemaAttribute, rootStart);
  std::size_t const schemaEnd =
      schemaStart == std::string::npos ? schemaStart : document.find('"', schemaStart + schemaAttribute.size());
  // A schema location that ends behind the root's start tag belongs to a later element and does
  // not count.
  if (rootEnd == std::string::npos || schemaEnd == std::string::npos || schemaEnd > rootEnd) {
    ADD_FAILURE() << "no root element " << root << " with a schema location";
    return document;
  }
  std::string result = document;
  // The positions were measured in the unchanged document, so they hold only until the first edit
  // in front of them.
  switch (kind) {
    case ReferenceKind::ExternalDtd:
      result.insert(rootStart, "<!DOCTYPE " + root + " SYSTEM \"" + resource + "\">\n");
      break;
    case ReferenceKind::ExternalEntity:
      // The later position is edited first: inserting the DOCTYPE before it would shift rootEnd.
      result.insert(rootEnd + 1, "&remote;");
      result.insert(rootStart, "<!DOCTYPE " + root + " [\n  <!ENTITY remote SYSTEM \"" + resource + "\">\n]>\n");
      break;
    case ReferenceKind::SchemaLocation:
      // What is left after taking off the attribute's 31 characters is the old value: with
      // schemaStart 40 and schemaEnd 76, 76 - 40 - 31 = 5 characters are replaced.
      result.replace(schemaStart + schemaAttribute.size(), schemaEnd - schemaStart - schemaAttribute.size(),
                     resource);
      break;
    case ReferenceKind::XInclude:
      result.insert(rootEnd + 1,
                    "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + resource + "\"/>");
      break;
  }
  return result;
}

// Gives eight cases: four by http, two by ftp and two as local files, which have an empty scheme.
std::vector<RefusedReference> refusedReferences() {
  std::vector<RefusedReference> references;
  for (ReferenceKind kind : allReferenceKinds()) references.push_back({kind, "http"});
  references.push_back({ReferenceKind::SchemaLocation, "ftp"});
  references.push_back({ReferenceKind::ExternalEntity, "ftp"});
  references.push_back({ReferenceKind::ExternalDtd, ""});
  references.push_back({ReferenceKind::SchemaLocation, ""});
  return references;
}

std::string describe(RefusedReference const& reference) {
  return std::string(nameOf(reference.kind)) + " by " + (reference.scheme.empty() ? "local file" : reference.scheme);
}

std::string refusedResource(RefusedReference const& reference, TcpListener const& listener,
                            std::string const& dataRoot, std::string const& schemaFile) {
  if (!reference.scheme.empty()) return listener.url("/resource.xml", reference.scheme);
  // The copy is a real schema, so a refusal cannot be put down to a missing file. Overwriting lets
  // several cases use the same dataRoot; without it copy_file would throw on the second.
  std::filesystem::create_directories(dataRoot + "/elsewhere");
  std::string const copy = dataRoot + "/elsewhere/" + schemaFile;
  std::filesystem::copy_file(std::string(KIV_SOURCE_DIR) + "/data/schema/" + schemaFile, copy,
                             std::filesystem::copy_options::overwrite_existing);
  return copy;
}

std::string refusalLine(std::string const& function, std::string const& resource) {
  return errorLine(function, "refused to read '" + resource + "': only local files below the data folders are read");
}

// Matches do not overlap: "aa" is counted twice in "aaaa", as the search goes on behind each
// match. The line must not be empty, or the search would never advance.
std::size_t occurrences(std::string const& text, std::string const& line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
  return count;
}
