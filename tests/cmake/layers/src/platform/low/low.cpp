/*
 * Defines low as 1, the value that mid passes upward.
 */
#include "low.h"
int low() { return 1; }
