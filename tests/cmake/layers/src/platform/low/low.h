/*
 * Declares low, which depends on no other header.
 */
#pragma once
int low();
