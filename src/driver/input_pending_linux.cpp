#include "driver/poll_input.h"

#include <sys/select.h>
#include <cstdio>

bool input_pending() {
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(fileno(stdin), &read_set);
    timeval timeout{0, 0};
    // On an error the set is unspecified; reading then could block the search.
    if (select(16, &read_set, nullptr, nullptr, &timeout) <= 0) return false;
    return FD_ISSET(fileno(stdin), &read_set);
}

void wait_for_input(int milliseconds) {
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(fileno(stdin), &read_set);
    timeval timeout{0, milliseconds * 1000};
    select(16, &read_set, nullptr, nullptr, &timeout);
}
