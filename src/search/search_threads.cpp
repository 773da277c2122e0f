#include "search/search_threads.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/search_control.h"
#include "search/search_root.h"

namespace {

struct Helper {
    std::unique_ptr<SearchWorker> worker;
    std::thread thread;
};

// Never destroyed: an exit from any path finds no thread object to join.
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;  // a new search or the end of a thread
    std::condition_variable idle;  // a helper has finished its search
    uint64_t generation = 0;       // searches started
    int searching = 0;             // helpers not yet done with the current search
    int keep = 0;                  // helpers with an index above it end
    Position root;
    uint8_t depth_limit = 0;
    std::vector<Helper> helpers;
};
Pool& pool = *new Pool;

// Depth skipping, so that the helpers do not all search the depth the main worker is at: helper
// i searches a depth when ((depth + phase) / size) is even, sizes 1, 1, 2, 2, 2, 2, 3, ...
constexpr uint8_t skip_size[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr uint8_t skip_phase[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

bool skipped(int index, int depth) {
    const int i = (index - 1) % 20;
    return ((depth + skip_phase[i]) / skip_size[i]) % 2 != 0;
}

void helper_search(SearchWorker& w, uint8_t depth_limit) {
    const bool white = w.position.colour_move == WHITE;
    for (int depth = 1; depth <= depth_limit && !search_stopped(); ++depth) {
        if (skipped(w.index, depth)) continue;
        if (white) search_root_white(w, uint8_t(depth));
        else search_root_black(w, uint8_t(depth));
    }
    w.publish_nodes();
}

// `seen`: the searches started before this thread, which it must not take for its own.
void helper_loop(SearchWorker* w, uint64_t seen) {
    std::unique_lock<std::mutex> lock(pool.mutex);
    for (;;) {
        pool.wake.wait(lock, [&] { return pool.generation != seen || w->index > pool.keep; });
        if (w->index > pool.keep) return;
        seen = pool.generation;
        const uint8_t depth_limit = pool.depth_limit;
        w->reset(pool.root);
        lock.unlock();
        helper_search(*w, depth_limit);
        lock.lock();
        if (--pool.searching == 0) pool.idle.notify_all();
    }
}

}  // namespace

void set_search_threads(int count) {
    const int helpers = (count < 1 ? 1 : count > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : count) - 1;
    if (helpers < int(pool.helpers.size())) {
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            pool.keep = helpers;
        }
        pool.wake.notify_all();
        while (int(pool.helpers.size()) > helpers) {
            pool.helpers.back().thread.join();
            pool.helpers.pop_back();
        }
        return;
    }
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.keep = helpers;
    while (int(pool.helpers.size()) < helpers) {
        Helper h;
        h.worker = std::make_unique<SearchWorker>();
        h.worker->index = uint8_t(pool.helpers.size() + 1);
        h.thread = std::thread(helper_loop, h.worker.get(), pool.generation);
        pool.helpers.push_back(std::move(h));
    }
}

int helper_count() { return int(pool.helpers.size()); }

void start_helpers(const Position& root, uint8_t depth_limit) {
    if (pool.helpers.empty()) return;
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        copy_position(pool.root, root);
        pool.depth_limit = depth_limit;
        pool.searching = int(pool.helpers.size());
        // No count of the last search may enter this one's first progress line.
        for (Helper& h : pool.helpers)
            std::atomic_ref<uint64_t>(h.worker->published_nodes).store(0, std::memory_order_relaxed);
        ++pool.generation;
    }
    pool.wake.notify_all();
}

void stop_helpers() {
    if (pool.helpers.empty()) return;
    std::unique_lock<std::mutex> lock(pool.mutex);
    if (pool.searching > 0) stop_the_search();
    pool.idle.wait(lock, [] { return pool.searching == 0; });
}

uint64_t helpers_visited() {
    uint64_t visited = 0;
    for (const Helper& h : pool.helpers)
        visited += h.worker->search_nodes + h.worker->root_nodes + h.worker->quiescence_nodes;
    return visited;
}

uint64_t total_nodes(const SearchWorker& main) {
    uint64_t total = main.search_nodes + main.root_nodes;
    for (const Helper& h : pool.helpers)
        total += std::atomic_ref<uint64_t>(h.worker->published_nodes).load(std::memory_order_relaxed);
    return total;
}
