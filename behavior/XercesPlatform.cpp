/*
 * Ties Xerces start-up and shutdown to an object's lifetime, takes away the network accessor in
 * between and turns a failed start into a logged and thrown text.
 */
#include "behavior/XercesPlatform.h"

#include "behavior/XMLHelpers.h"
#include "player/Log.h"
#include "player/ThrownText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLNetAccessor.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>

using namespace xercesc;

XercesPlatform::XercesPlatform(char const* function) {
  try {
    XMLPlatformUtils::Initialize("de_DE");
    // The readers read local files only: a library built with a network accessor gets none.
    delete XMLPlatformUtils::fgNetAccessor;
    // Terminate() deletes this pointer too, so it must not dangle; a nested set-up finds null,
    // which delete ignores.
    XMLPlatformUtils::fgNetAccessor = nullptr;
  } catch (XMLException const& exception) {
    std::string const text = "Error during XMLPlatformUtils::Initialize() \n" + xmlChToString(exception.getMessage());
    logError(function, text);
    throwText(text);
  }
}

XercesPlatform::~XercesPlatform() { XMLPlatformUtils::Terminate(); }
