#include "search/search_control.h"

std::atomic<uint8_t> stop_search;
void (*on_stop_hook)();

void stop_the_search() {
    // Runs before the store, so the hook still sees the flag clear.
    if (!stop_search && on_stop_hook != nullptr) on_stop_hook();
    stop_search.store(1, std::memory_order_relaxed);
}
