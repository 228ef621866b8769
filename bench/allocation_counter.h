#pragma once
// Heap allocations made so far by this program. Linking allocation_counter.cpp replaces the
// global operator new, so a benchmark can count what a frame allocates (a steady frame: none).
namespace gs::bench {
long allocationCount();
// While armed, every allocation also calls gs_traced_allocation(size), a function that does
// nothing: a debugger's breakpoint there shows who allocates (docs/benchmarks.md).
void armAllocationTrace(bool on);
}  // namespace gs::bench

extern "C" void gs_traced_allocation(unsigned long size);
