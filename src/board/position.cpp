#include "board/position.h"

UndoRecord undo_stack[PLY_TABLE_SIZE];

void copy_position(Position& destination, const Position& source) { destination = source; }
