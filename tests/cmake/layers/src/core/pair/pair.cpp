/*
 * Defines pair, which returns the constant 3.
 */
#include "core/pair/pair.h"
int pair() { return 3; }
