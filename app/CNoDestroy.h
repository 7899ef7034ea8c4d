#pragma once

// Holds a T that lives until the process ends and is never destroyed: the
// program's own objects, which must run nothing at exit, since exit also ends
// the program after a refused platform call, when nothing may be released.
// Its construction is T's default one, and where that is constexpr, as for
// the screen and the event state, the holder is built at compile time, so
// static construction runs no code at all.
template <class T>
class CNoDestroy {
public:
    constexpr CNoDestroy() : value() {}
    CNoDestroy(const CNoDestroy&) = delete;
    CNoDestroy& operator=(const CNoDestroy&) = delete;
    // Leaves value as it is: a union member is destroyed only when asked.
    ~CNoDestroy() {}

    T& operator*() { return value; }
    T* operator->() { return &value; }

private:
    union {
        T value;
    };
};
