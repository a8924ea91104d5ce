#include "behavior/LocalEntityResolver.h"

#include "behavior/XMLHelpers.h"
#include "player/Log.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/IOException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

using namespace xercesc;
namespace fs = std::filesystem;

namespace {

// The scheme of a URI ("http", "file", ...) in lower case; empty for a plain path.
std::string schemeOf(std::string const& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return "";
  for (std::size_t i = 1; i < text.size(); ++i) {
    unsigned char const c = static_cast<unsigned char>(text[i]);
    if (c == ':') {
      std::string scheme = text.substr(0, i);
      for (char& s : scheme) s = static_cast<char>(std::tolower(static_cast<unsigned char>(s)));
      return scheme;
    }
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return "";
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a "file:" URI of this machine (percent escapes decoded); false for another host.
bool pathOfFileUri(std::string const& uri, std::string& path) {
  std::string rest = uri.substr(uri.find(':') + 1);
  if (rest.compare(0, 2, "//") == 0) {
    std::size_t const slash = rest.find('/', 2);
    std::string const host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && host != "localhost") return false;
    rest = slash == std::string::npos ? "" : rest.substr(slash);
  }
  path.clear();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return !path.empty();
}

// The path a plain path or "file:" URI names; false for any other URI.
bool pathOf(std::string const& text, std::string& path) {
  std::string const scheme = schemeOf(text);
  if (scheme.empty()) {
    path = text;
    return true;
  }
  return scheme == "file" && pathOfFileUri(text, path);
}

// `path` lies in `folder` or below it (both absolute and normalised).
bool isBelow(fs::path const& path, fs::path const& folder) {
  auto const mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return mismatch.first == folder.end();
}

// Absolute and normalised, without a trailing separator.
fs::path normalised(fs::path const& path) {
  std::error_code error;
  fs::path result = fs::absolute(path, error).lexically_normal();
  if (error) return fs::path();
  if (!result.has_filename() && result.has_parent_path() && result != result.root_path()) result = result.parent_path();
  return result;
}

}  // namespace

LocalEntityResolver::LocalEntityResolver(std::vector<std::string> const& folders, char const* function)
    : function_(function) {
  for (std::string const& folder : folders) {
    fs::path const path = normalised(folder);
    if (!path.empty()) folders_.push_back(path);
  }
}

std::vector<std::string> LocalEntityResolver::dataFolders(std::string const& dir) {
  return {dir, (fs::path(dir) / ".." / "schema").string()};
}

fs::path LocalEntityResolver::localPath(std::string const& systemId, std::string const& base) {
  std::string path;
  if (systemId.empty() || !pathOf(systemId, path)) return fs::path();
  fs::path resolved(path);
  if (resolved.is_relative()) {
    std::string basePath;
    if (!base.empty() && !pathOf(base, basePath)) return fs::path();
    resolved = fs::path(basePath).parent_path() / resolved;
  }
  return normalised(resolved);
}

bool LocalEntityResolver::isAllowed(fs::path const& path) const {
  if (path.empty()) return false;
  // A folder (or another thing that is no file) is not read; a missing file is left to the parser.
  std::error_code error;
  fs::file_status const status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return false;
  for (fs::path const& folder : folders_) {
    if (isBelow(path, folder)) return true;
  }
  return false;
}

InputSource* LocalEntityResolver::resolveEntity(XMLResourceIdentifier* resource) {
  if (resource == nullptr) return nullptr;
  std::string const systemId = xmlChToString(resource->getSystemId());
  fs::path const path = localPath(systemId, xmlChToString(resource->getBaseURI()));
  if (isAllowed(path)) {
    std::unique_ptr<XMLCh[], void (*)(XMLCh*)> const name(XMLString::transcode(path.c_str()),
                                                           [](XMLCh* text) { XMLString::release(&text); });
    return new LocalFileInputSource(name.get());
  }
  refused_ = true;
  logError(function_, "refused to read '" + systemId + "': only local files below the data folders are read");
  // Thrown rather than read as empty: the parser then stops before scanning anything of it.
  ThrowXML1(IOException, XMLExcepts::File_CouldNotOpenFile, resource->getSystemId());
}
