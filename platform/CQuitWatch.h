#pragma once

union SDL_Event;

// Notes every quit SDL generates (the close button, SIGINT, SIGTERM) as SDL
// generates it, before SDL tries to queue it, so that a quit is seen even when
// SDL's full queue drops it. CEvents and the program's input both read quits
// through one of these.
class CQuitWatch {
public:
    CQuitWatch() = default;
    CQuitWatch(const CQuitWatch&) = delete;
    CQuitWatch& operator=(const CQuitWatch&) = delete;
    // Stops watching.
    ~CQuitWatch();

    // Starts watching; call once SDL is initialised. Calls after the first do nothing.
    void Start();
    // Returns whether SDL has generated a quit since Start(), queued or dropped.
    bool Sent() const { return sent; }
    bool Watching() const { return watching; }

private:
    static int Note(void* self, SDL_Event* event);

    bool sent = false;
    bool watching = false;
};
