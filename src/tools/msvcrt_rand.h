// The rand of Microsoft's C runtime, for reproducing the Windows build's keys on any host.
#pragma once

// Starts from the unseeded state (seed 1): 41, 18467, 6334, ...
int msvcrt_rand();
