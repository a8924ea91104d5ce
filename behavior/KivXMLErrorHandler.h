#ifndef KIV_BEHAVIOR_KIVXMLERRORHANDLER_H
#define KIV_BEHAVIOR_KIVXMLERRORHANDLER_H

#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

// Reports every parse problem on stderr and remembers whether an error occurred.
// Never throws, so the parser goes on after an error.
class KivXMLErrorHandler : public xercesc::ErrorHandler {
public:
  KivXMLErrorHandler();
  ~KivXMLErrorHandler() override;

  void warning(xercesc::SAXParseException const& exception) override;
  void error(xercesc::SAXParseException const& exception) override;
  void fatalError(xercesc::SAXParseException const& exception) override;
  void resetErrors() override;

  bool sawErrors;

private:
  static void report(char const* kind, xercesc::SAXParseException const& exception);
};

#endif
