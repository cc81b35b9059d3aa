#include "LazyLibrary.h"

#include <dlfcn.h>

namespace qm {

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

}  // namespace qm
