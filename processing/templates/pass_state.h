// The state of one pass of the script engine that template lines read: the switches
// the script commands set, counters, formulas, sums, and the account, item or
// position the current repeat stands at. The engine creates one per pass and hands it
// to every expansion.
#pragma once

#include "processing/script/script_run.h"
