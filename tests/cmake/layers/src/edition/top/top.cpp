/*
 * Adds up the core functions: mid 1 + only 2 + pairUi 3 gives 6.
 */
#include <vector>
#include "core/mid/mid.h"
#include "core/mid/only.h"
#include "core/pair/pair_ui.h"
#include "missing/elsewhere.h"
int top() { return mid() + only() + pairUi(); }
