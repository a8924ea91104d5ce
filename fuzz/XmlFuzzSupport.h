#ifndef KIV_FUZZ_XMLFUZZSUPPORT_H
#define KIV_FUZZ_XMLFUZZSUPPORT_H

#include <string>

// Keeps Xerces set up for the whole process, so that the readers' own set-up
// and shut-down per read only count, and takes away its network access: a file
// naming a schema or entity by URL must not make the fuzzer open sockets.
void holdXercesWithoutNetwork();

// A folder <temporary>/<name> of this process whose files find the team's
// schemas at ../../schema, as the shipped files do from their pp/ folder.
std::string dataFolderWithSchemas(std::string const& name);

// Writes bytes to a path, replacing what was there.
void writeFile(std::string const& path, char const* data, std::size_t size);

#endif
