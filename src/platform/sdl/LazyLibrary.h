#pragma once
#include <string>

namespace qm {

// A shared library loaded the first time something needs it, not linked: loading it (and what
// it pulls in) would cost the first frame, and a missing one then only turns its feature off.
// Its calls are looked up by name, each into a pointer of the type its header gives it.
class LazyLibrary {
public:
    // soname as dlopen takes it; label names it in errors ("SDL2_mixer").
    LazyLibrary(const char* soname, const char* label) : soname(soname), label(label) {}

    // Loads it once; false when it or a call bound since is missing (see Error).
    bool Open();
    template <class F>
    void Bind(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(Symbol(name));
    }
    // Empty while all is well, else the first thing that went wrong, in one line.
    const std::string& Error() const { return error; }

private:
    void* Symbol(const char* name);

    const char* soname;
    const char* label;
    void* handle = nullptr;
    bool tried = false;
    std::string error;
};

}  // namespace qm
