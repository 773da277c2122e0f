/*
 * Holds the one shared root filter; zero-initialised, it lets every move through.
 */
#include "search/root_moves.h"

RootMoves root_moves;
