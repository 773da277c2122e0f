#include "driver/engine_options.h"

// The single program-wide set of options, starting at the header's defaults.
EngineOptions engine_options;
