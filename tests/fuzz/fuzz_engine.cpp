// libFuzzer entry: arbitrary bytes as a stream of command lines for the engine.
#include <cstdio>
#include <cstdlib>

#include "robustness/engine_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    init_engine_session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string fault = replay_input(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "tarsk fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
