#include "LazyLibrary.h"

#ifdef __EMSCRIPTEN__
#include "WebLinked.h"
#else
#include <dlfcn.h>
#endif

namespace qm {

#ifdef __EMSCRIPTEN__
// A browser loads no libraries: what the game asks of one is linked in, and answered by name.
bool LazyLibrary::Open() { return error.empty(); }

void* LazyLibrary::Symbol(const char* name) {
    void* fn = LinkedCall(name);
    if (!fn && error.empty()) error = std::string(label) + " has no " + name;
    return fn;
}
#else
bool LazyLibrary::Open() {
    if (!tried) {
        tried = true;
        handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error = std::string("cannot load ") + label + ": " + (why ? why : soname);
        }
    }
    return error.empty();
}

void* LazyLibrary::Symbol(const char* name) {
    if (!Open()) return nullptr;
    void* fn = ::dlsym(handle, name);
    if (!fn && error.empty()) error = std::string(label) + " has no " + name;
    return fn;
}
#endif

}  // namespace qm
