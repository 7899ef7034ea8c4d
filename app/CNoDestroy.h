#pragma once

#include <new>

// Holds a T that lives until the process ends and is never destroyed: the
// program's own objects, which must run nothing at exit, since exit also ends
// the program after a refused platform call, when nothing may be released.
// The holder itself has a trivial destructor, so nothing is registered to run
// at exit at all; its construction is T's default one, in place.
template <class T>
class CNoDestroy {
public:
    CNoDestroy() { new (bytes) T(); }
    CNoDestroy(const CNoDestroy&) = delete;
    CNoDestroy& operator=(const CNoDestroy&) = delete;

    T& operator*() { return *Get(); }
    T* operator->() { return Get(); }

private:
    T* Get() { return std::launder(reinterpret_cast<T*>(bytes)); }

    alignas(T) unsigned char bytes[sizeof(T)];
};
