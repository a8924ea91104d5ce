#ifndef KIV_PLAYER_THROWNTEXT_H
#define KIV_PLAYER_THROWNTEXT_H

#include <string>

// Errors that main reports are thrown as plain character strings. This keeps a
// composed text alive for the rest of the process (each distinct text once) and
// throws it as char const*.
[[noreturn]] void throwText(std::string const& text);

#endif
