/*
 * Declares pair; its definition is in the source file next to it.
 */
#pragma once
int pair();
