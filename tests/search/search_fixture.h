// Sets positions up through the position command and prepares the search state as "go" does.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/output.h"
#include "board/quiet_moves.h"
#include "board/zobrist.h"
#include "driver/go_command.h"
#include "driver/position_command.h"
#include "hash/transposition_table.h"
#include "search/pv_save.h"
#include "search/search.h"
#include "search/search_state.h"

class SearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool ready = false;
        if (!ready) {
            init_attack_tables();
            Transposition_table::allocate_default_hash_table();
            init_zobrist_keys();
            ready = true;
        }
    }

    void SetUp() override { output_muted = true; }
    void TearDown() override { output_muted = false; }

    // The live position from a FEN, with a cleared table and fresh search tables.
    static Position& set_up(const char* fen, const char* moves = nullptr) {
        char line[512];
        std::snprintf(line, sizeof line, "position fen %s%s%s", fen, moves ? " moves " : "", moves ? moves : "");
        position_command(line);
        EXPECT_TRUE(position_valid) << fen;
        Transposition_table::clear_hash_table();
        Transposition_table::advance_hash_age();
        // The material sums are counted afresh by every go.
        int white = 0, black = 0;
        for (int type = PAWN; type <= QUEEN; ++type) {
            white += material_value[type] * pop_count(position.white_piece[type]);
            black += material_value[type] * pop_count(position.black_piece[type]);
        }
        position.value_white_material = uint16_t(white);
        position.value_black_material = uint16_t(black);
        compute_hash_key(position);
        for (int i = 0; i < PLY_TABLE_SIZE; ++i) key_stack[i] = uint64_t(i);
        key_stack[0] = position.hash_key;
        poll_counter = 0;
        stop_search = 0;
        hard_time_limit = -1;
        search_nodes = root_nodes = quiescence_nodes = 0;
        std::memset(history, 0, sizeof history);
        std::memset(killer_1, 0, sizeof killer_1);
        std::memset(killer_2, 0, sizeof killer_2);
        return position;
    }

    static int32_t static_score(const Position& p) {
        return int32_t(p.value_white_material) - int32_t(p.value_black_material) + p.eval();
    }
};
