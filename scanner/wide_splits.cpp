// The 16-bit splitters built for the baseline instruction set.
#include "scanner/wide_split.h"

const std::array<SplitFunction, 2>& WideSplitsBaseline() { return kWideSplits; }
