/*
 * Formats parser problems for stderr through one shared routine and keeps a flag that the code
 * running the parse can query afterwards. As parsing is not stopped from here, that flag must be
 * checked before the document is used.
 */
#include "behavior/KivXMLErrorHandler.h"

#include "behavior/XMLHelpers.h"

#include <iostream>

KivXMLErrorHandler::KivXMLErrorHandler() : sawErrors(false) {}

KivXMLErrorHandler::~KivXMLErrorHandler() = default;

// Leaves sawErrors alone, so a document with warnings only still counts as error-free.
void KivXMLErrorHandler::warning(xercesc::SAXParseException const& exception) {
  report("Warning", exception);
}

void KivXMLErrorHandler::error(xercesc::SAXParseException const& exception) {
  sawErrors = true;
  report("Error", exception);
}

void KivXMLErrorHandler::fatalError(xercesc::SAXParseException const& exception) {
  sawErrors = true;
  report("Fatal Error", exception);
}

// After this, sawErrors covers only problems reported since the reset.
void KivXMLErrorHandler::resetErrors() { sawErrors = false; }

void KivXMLErrorHandler::report(char const* kind, xercesc::SAXParseException const& exception) {
  std::cerr << "\n"
            << kind << " at file " << xmlChToString(exception.getSystemId()) << ", line "
            << exception.getLineNumber() << ", char " << exception.getColumnNumber()
            << "\n  Message: " << xmlChToString(exception.getMessage()) << std::endl;
}
