#ifndef KIV_FORMATION_FILENAMECHECK_H
#define KIV_FORMATION_FILENAMECHECK_H

#include <string>

// Whether `name` is a plain file name that may be put after a directory:
// not empty; letters, digits, '.', '_' and '-' only; no ".."; not starting with '-'.
bool isPlainFileName(std::string const& name);

#endif
