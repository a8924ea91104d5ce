#ifndef KIV_BEHAVIOR_ENCODEDXMLFILE_H
#define KIV_BEHAVIOR_ENCODEDXMLFILE_H

#include <string>

// The XML text of an encoded ".dat" file: every byte pair (a, b) gives one byte,
// a when b's top bit is clear, a - 1 when it is set; a lone last byte pairs with
// itself. A file that cannot be opened gives "". Writes no message.
std::string decodeXMLFile(std::string const& path);

#endif
