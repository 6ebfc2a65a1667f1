/*
 * Declares pairUi and includes nothing else.
 */
#pragma once
int pairUi();
