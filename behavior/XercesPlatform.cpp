#include "behavior/XercesPlatform.h"

#include "behavior/XMLHelpers.h"
#include "player/Log.h"
#include "player/ThrownText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>

using namespace xercesc;

XercesPlatform::XercesPlatform(char const* function) {
  try {
    XMLPlatformUtils::Initialize("de_DE");
  } catch (XMLException const& exception) {
    std::string const text = "Error during XMLPlatformUtils::Initialize() \n" + xmlChToString(exception.getMessage());
    logError(function, text);
    throwText(text);
  }
}

XercesPlatform::~XercesPlatform() { XMLPlatformUtils::Terminate(); }
