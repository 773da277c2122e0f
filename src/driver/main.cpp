#include "driver/startup.h"
#include "driver/uci_loop.h"
#include "search/search_threads.h"

int main() {
    startup();
    const int status = uci_loop();
    // The end of input: no helper thread outlives the program's own.
    set_search_threads(1);
    return status;
}
