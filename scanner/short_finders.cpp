// The short-minimum finders built for the baseline instruction set.
#include "scanner/short_run_finder.h"

const std::array<FindFunction, 64>& ShortFindersBaseline() { return kShortFinders; }
