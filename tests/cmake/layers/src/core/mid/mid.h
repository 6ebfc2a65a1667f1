/*
 * Declares mid and also makes low visible to any file that includes it.
 */
#pragma once
#include "platform/low/low.h"
int mid();
