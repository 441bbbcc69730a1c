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
// Two measures, both taken before main() in every program that links the
// core (this object is linked into each of them):
// - one empty thread-exit callback registered first makes libstdc++'s key
//   first, so threads destroy their objects while the storage is there; this
//   fails where a library's own start-up code has already made libgcc's key;
// - so Qt is also kept from making such objects on the threads that end: no
//   JIT for regular expressions (the pool's workers match them), and Qt Quick
//   draws on the main thread (no render thread with its animation timer),
//   unless QSG_RENDER_LOOP says otherwise.
#include <QByteArray>
#include <QtGlobal>

#include <cxxabi.h>

namespace {

void nothingToDestroy(void*) { }

struct ThreadExitOrder {
    ThreadExitOrder()
    {
        abi::__cxa_thread_atexit(nothingToDestroy, nullptr, nullptr);
        qputenv("QT_ENABLE_REGEXP_JIT", QByteArray("0"));
        if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
            qputenv("QSG_RENDER_LOOP", QByteArray("basic"));
    }
};

__attribute__((init_priority(101))) const ThreadExitOrder threadExitOrder;

} // namespace
