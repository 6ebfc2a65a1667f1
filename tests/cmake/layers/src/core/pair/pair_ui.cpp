/*
 * Defines pairUi as pair's value, 3, through an include from the same folder.
 */
#include "pair.h"
#include "core/pair/pair_ui.h"
int pairUi() { return pair(); }
