// Frees with free() what it took with new[], then says it lived on: the sanitizer build's ctest
// runs it under rules that name this fault's frame (it must live on) and under rules that do not
// (it must end with a failure), so the filter neither lets our own faults through nor misses a
// named one.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((noinline)) void probeMismatchedFree() {
    char* volatile p = new char[16];
    p[0] = 1;
    std::free(p);
}

int main() {
    probeMismatchedFree();
    std::puts("lived on");
    return 0;
}
