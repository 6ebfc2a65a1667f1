/*
 * Defines mid by returning low's value, which is 1.
 */
#include "core/mid/mid.h"
int mid() { return low(); }
