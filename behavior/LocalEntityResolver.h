#ifndef KIV_BEHAVIOR_LOCALENTITYRESOLVER_H
#define KIV_BEHAVIOR_LOCALENTITYRESOLVER_H

#include <xercesc/util/XMLEntityResolver.hpp>

#include <filesystem>
#include <string>
#include <vector>

// Gives a parser the external resources its document names (DTDs, entities,
// schemas) only as local files below the given folders. Every other resource
// (another protocol such as http or ftp, a file elsewhere, a folder) is refused with one
// error line of `function` naming it and an exception that ends the parse;
// the reader then fails the document (refused()).
class LocalEntityResolver : public xercesc::XMLEntityResolver {
public:
  LocalEntityResolver(std::vector<std::string> const& folders, char const* function);

  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;

  bool refused() const { return refused_; }

  // The reader folder `dir` and the schema folder beside it (dir/../schema).
  static std::vector<std::string> dataFolders(std::string const& dir);

  // The absolute, normalised local path a system id names relative to the
  // resource that names it; empty when it names no local file.
  static std::filesystem::path localPath(std::string const& systemId, std::string const& base);

private:
  bool isAllowed(std::filesystem::path const& path) const;

  std::vector<std::filesystem::path> folders_;
  char const* function_;
  bool refused_ = false;
};

#endif
