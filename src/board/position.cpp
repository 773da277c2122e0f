/*
 * Defines the undo stack's storage, a whole-record copy and the material count taken from the
 * bitboards.
 */
#include "board/position.h"

#include "board/attacks.h"

UndoRecord undo_stack[PLY_TABLE_SIZE];

void copy_position(Position& destination, const Position& source) { destination = source; }

void count_material(Position& position) {
    uint32_t white = 0, black = 0;
    // Slot 0 and the king are skipped; both have material value 0.
    for (int type = PAWN; type <= QUEEN; ++type) {
        white += uint32_t(material_value[type]) * uint32_t(pop_count(position.white_piece[type]));
        black += uint32_t(material_value[type]) * uint32_t(pop_count(position.black_piece[type]));
    }
    position.value_white_material = uint16_t(white);
    position.value_black_material = uint16_t(black);
}
