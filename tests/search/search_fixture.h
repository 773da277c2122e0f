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
#include "driver/poll_input.h"
#include "driver/position_command.h"
#include "hash/transposition_table.h"
#include "search/pv_save.h"
#include "search/search.h"
#include "search/search_side.h"
#include "search/worker.h"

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

    // The main worker's position from a FEN, with a cleared table and fresh search tables.
    static Position& set_up(const char* fen, const char* moves = nullptr) {
        char line[512];
        std::snprintf(line, sizeof line, "position fen %s%s%s", fen, moves ? " moves " : "", moves ? moves : "");
        position_command(line);
        EXPECT_TRUE(position_valid) << fen;
        Transposition_table::clear_hash_table();
        // The worker's reset counts from zero, as a go does; no time limit.
        prepare_search(live_position);
        hard_time_limit = -1;
        return main_worker.position;
    }
};
