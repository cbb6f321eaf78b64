// Work spread over the processor's cores.
#pragma once

#include <cstddef>
#include <functional>

// The processors this process may run on (at least 1).
int ProcessorCount();

// Runs fn(first, last) on nParts ranges that cover [0, n) in order, each of
// them a multiple of nAlign long but the last, on up to nThreads threads,
// the calling one among them. Returns when all are done; the first
// exception one of them threw is then rethrown. Fewer threads are used
// when they cannot be started.
void ParallelFor(size_t n, int nThreads, size_t nAlign, const std::function<void(size_t first, size_t last)>& fn);
