// With MinGW's GCC, a thread's `thread_local` objects are destroyed by a
// thread-exit callback that libstdc++ keeps under a pthread key of its own,
// while their storage is freed by libgcc's emulated-TLS key. winpthreads runs
// the key destructors of an ending thread in the order the keys were made,
// and libgcc's key is usually made first: the storage is freed, then the
// objects in it are destroyed. Qt keeps such objects per thread (the regular
// expressions' JIT stack on every worker that matched one, the animation timer
// on the Qt Quick render thread), so a thread that ends faults in its exit
// callback. The fault leaves winpthreads' key lock held, and at process exit
// libstdc++'s own clean-up waits for that lock for ever: the window is gone
// and the program never ends.
//
// Registering one empty thread-exit callback before anything uses a
// `thread_local` makes libstdc++'s key first, so every thread destroys its
// objects while their storage is still there. Linked into every program of
// the MinGW build, it runs before any other static initialiser of ours.
#include <cxxabi.h>

namespace {

void nothingToDestroy(void*) { }

struct ThreadExitOrder {
    ThreadExitOrder() { abi::__cxa_thread_atexit(nothingToDestroy, nullptr, nullptr); }
};

__attribute__((init_priority(101))) const ThreadExitOrder threadExitOrder;

} // namespace
