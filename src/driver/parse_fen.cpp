/*
 * Answers false for every text and leaves the position untouched.
 */
#include "driver/parse_fen.h"
bool parse_fen(Position&, const char*) { return false; }
