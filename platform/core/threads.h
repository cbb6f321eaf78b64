// Work spread over the processor's cores.
#pragma once

#include <cstddef>
#include <functional>

// The processors this process may run on (at least 1).
int ProcessorCount();

// How many of nThreads threads to start, each of which uses about
// nBytesEach beside its stack: all of them, but no more than fit in half of
// what the address-space limit (RLIMIT_AS) leaves, and at least 1. Under
// that limit the threads share the C library's one heap: a heap of their
// own would reserve 64 MiB of address space or more each, so that a scan
// that fits on one thread would not on several.
int ThreadsToStart(int nThreads, size_t nBytesEach);

// Runs fn(first, last) on nParts ranges that cover [0, n) in order, each of
// them a multiple of nAlign long but the last, on up to nThreads threads,
// the calling one among them. Returns when all are done; the first
// exception one of them threw is then rethrown. Fewer threads are used
// when they cannot be started or do not fit (ThreadsToStart).
void ParallelFor(size_t n, int nThreads, size_t nAlign, const std::function<void(size_t first, size_t last)>& fn);
