/*
 * Declares low() and depends on no other header.
 */
#pragma once

int low();
