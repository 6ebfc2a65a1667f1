/*
 * A function defined only in this header that returns the constant 2.
 */
#pragma once
inline int only() { return 2; }
