/*
 * Gives both colours' snapshot stacks their single storage.
 */
#include "search/history_snapshots.h"

// Static zero-initialisation starts both stacks empty.
HistorySnapshots history_snapshots[2];
