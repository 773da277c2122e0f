/*
 * Runs startup before the command loop, whose commands rely on its tables.
 */
#include "driver/startup.h"
#include "driver/uci_loop.h"

int main() {
    startup();
    return uci_loop();
}
