// The linker's --wrap=SDL_X sends the program's calls of SDL_X here, to
// __wrap_SDL_X, and gives the real function the name __real_SDL_X. Each wrap
// below records its call in callTrace and passes it on, so SDL still does the
// work; only SDL_Delay is not passed on, so that the program's frames take no
// wall-clock time. Calls SDL makes of itself inside its library are not seen.

#include "CCallTrace.h"

#include <SDL.h>

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Upper-case digits without leading zeros, so 33 gives "0x21". The longest result is "0x" and 16
// digits, which fits text with its terminator.
std::string Hex(uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIX64, v);
    return text;
}

// Takes 64 bits so that an int and a Uint32 both keep their value: -1 stays "-1" and 4294967295
// does not turn negative.
std::string Int(int64_t v)
{
    return std::to_string(v);
}

// The quotes keep a null pointer apart from a string that reads NULL. The null test must come
// first, as std::string cannot be built from a null pointer.
std::string Quoted(const char* text)
{
    return text == nullptr ? "NULL" : "\"" + std::string(text) + "\"";
}

// The rectangle's fields, or NULL.
std::string Rect(const SDL_Rect* rect)
{
    if (rect == nullptr)
        return "NULL";
    return "{" + Int(rect->x) + ", " + Int(rect->y) + ", " + Int(rect->w) + ", " + Int(rect->h) + "}";
}

// What an upload of pixels into texture shows: the array read back as a picture of the texture's size.
std::string Upload(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    if (pixels == nullptr)
        return "NULL";
    int w = 0;
    int h = 0;
    // A null rect means the whole texture, so the size comes from SDL. SDL_QueryTexture has no
    // wrap here, so asking adds no line to the trace.
    if (rect != nullptr) {
        w = rect->w;
        h = rect->h;
    } else if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) {
        return "pixels for a texture SDL does not know";
    }
    // A row holds w pixels of four bytes, so 640 pixels need a pitch of at least 2560. A smaller
    // pitch is reported here rather than read as a picture, as the last row's copy would run past
    // pitch * h bytes.
    if (w <= 0 || h <= 0 || pitch < w * 4)
        return "pixels of pitch " + Int(pitch) + " for " + Int(w) + " x " + Int(h);
    CImage image(w, h, 0);
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    // Copied row by row because the pitch may exceed w * 4, and the padding is no part of the
    // picture. With a pitch of 2560, row 2 starts at byte 5120; the product is taken in ptrdiff_t
    // so that it does not overflow an int.
    for (int y = 0; y < h; ++y) {
        std::memcpy(&image.pixels[image.Offset(0, y)], bytes + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<size_t>(w) * sizeof(uint32_t));
    }
    // Describe remembers the last prefix it recognised, so uploads must come here once each and in
    // the order they are made.
    return callTrace.uploads.Describe(image);
}

// What a poll returned and, when it took one, the event's type.
std::string Taken(int result, const SDL_Event* event)
{
    std::string text = Int(result);
    // SDL_PollEvent(NULL) can return 1 without handing an event over, so both tests are needed
    // before event is read.
    if (result != 0 && event != nullptr) {
        text += ", type " + Hex(event->type);
        // SDL_Event is a union: the window member holds something only for this type. Such an
        // event gives, for example, "1, type 0x200, window event 1".
        if (event->type == SDL_WINDOWEVENT)
            text += ", window event " + Int(event->window.event);
    }
    return text;
}

std::string Bool(SDL_bool b)
{
    return b == SDL_TRUE ? "SDL_TRUE" : "SDL_FALSE";
}

} // namespace

// NOLINTBEGIN(bugprone-reserved-identifier): the names are the linker's.
extern "C" {

// The linker joins these to SDL by name alone, so a signature that strays from SDL's header would
// still link and then pass wrong arguments. C linkage keeps the names unmangled, as --wrap needs
// them.
int SDLCALL __real_SDL_Init(Uint32 flags);
SDL_Window* SDLCALL __real_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
SDL_Renderer* SDLCALL __real_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags);
int SDLCALL __real_SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int SDLCALL __real_SDL_RenderClear(SDL_Renderer* renderer);
SDL_Texture* SDLCALL __real_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
int SDLCALL __real_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
int SDLCALL __real_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                                  const SDL_Rect* dst);
int SDLCALL __real_SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
int SDLCALL __real_SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h);
void SDLCALL __real_SDL_GetWindowSize(SDL_Window* window, int* w, int* h);
int SDLCALL __real_SDL_GetDisplayUsableBounds(int index, SDL_Rect* rect);
void SDLCALL __real_SDL_DestroyWindow(SDL_Window* window);
void SDLCALL __real_SDL_DestroyRenderer(SDL_Renderer* renderer);
void SDLCALL __real_SDL_DestroyTexture(SDL_Texture* texture);
void SDLCALL __real_SDL_Quit(void);
int SDLCALL __real_SDL_PollEvent(SDL_Event* event);
void SDLCALL __real_SDL_PumpEvents(void);
int SDLCALL __real_SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType);
SDL_bool SDLCALL __real_SDL_HasEvent(Uint32 type);
void SDLCALL __real_SDL_AddEventWatch(SDL_EventFilter filter, void* userdata);
void SDLCALL __real_SDL_DelEventWatch(SDL_EventFilter filter, void* userdata);
void SDLCALL __real_SDL_RenderPresent(SDL_Renderer* renderer);
Uint64 SDLCALL __real_SDL_GetPerformanceCounter(void);
Uint64 SDLCALL __real_SDL_GetPerformanceFrequency(void);
const char* SDLCALL __real_SDL_GetError(void);
const char* SDLCALL __real_SDL_GetHint(const char* name);
const char* SDLCALL __real_SDL_GetCurrentVideoDriver(void);

// The real call comes before Record, here and in the other wraps that pass their call on, because
// Record runs the after hook, which must find SDL's work done. A result of 0 is left out of the
// line; a failure shows as "-> -1".
int SDLCALL __wrap_SDL_Init(Uint32 flags)
{
    const int result = __real_SDL_Init(flags);
    callTrace.Record("SDL_Init", {Hex(flags)}, result == 0 ? "" : Int(result));
    return result;
}

SDL_Window* SDLCALL __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    SDL_Window* window = __real_SDL_CreateWindow(title, x, y, w, h, flags);
    // The position is cast to 32 bits first: -1 would otherwise widen to 64 bits and print sixteen
    // F digits instead of eight. NameNew runs while the arguments are evaluated, so the window has
    // its name before the hook is called.
    callTrace.Record(
        "SDL_CreateWindow",
        {Quoted(title), Hex(static_cast<uint32_t>(x)), Hex(static_cast<uint32_t>(y)), Int(w), Int(h), Hex(flags)},
        callTrace.NameNew(window, "window"));
    return window;
}

SDL_Renderer* SDLCALL __wrap_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    SDL_Renderer* renderer = __real_SDL_CreateRenderer(window, index, flags);
    // The window appears by the name its own wrap gave it, and the new renderer is named for the
    // lines that follow.
    callTrace.Record("SDL_CreateRenderer", {callTrace.NameOf(window), Int(index), Hex(flags)},
                     callTrace.NameNew(renderer, "renderer"));
    return renderer;
}

int SDLCALL __wrap_SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    const int result = __real_SDL_SetRenderDrawColor(renderer, r, g, b, a);
    // The Uint8 components widen to int64_t and print as numbers from 0 to 255, not as characters.
    callTrace.Record("SDL_SetRenderDrawColor", {callTrace.NameOf(renderer), Int(r), Int(g), Int(b), Int(a)},
                     result == 0 ? "" : Int(result));
    return result;
}

int SDLCALL __wrap_SDL_RenderClear(SDL_Renderer* renderer)
{
    const int result = __real_SDL_RenderClear(renderer);
    callTrace.Record("SDL_RenderClear", {callTrace.NameOf(renderer)}, result == 0 ? "" : Int(result));
    return result;
}

// The format is written in hex and the access as a plain number, so the expected lines must spell
// them that way, as in "0x16362004, 0".
SDL_Texture* SDLCALL __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    SDL_Texture* texture = __real_SDL_CreateTexture(renderer, format, access, w, h);
    callTrace.Record("SDL_CreateTexture", {callTrace.NameOf(renderer), Hex(format), Int(access), Int(w), Int(h)},
                     callTrace.NameNew(texture, "texture"));
    return texture;
}

int SDLCALL __wrap_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    // Described before SDL sees the pixels, in case the upload fails.
    const std::string shown = Upload(texture, rect, pixels, pitch);
    const int result = __real_SDL_UpdateTexture(texture, rect, pixels, pitch);
    // The line carries the description instead of the pixels' address, which could differ from run
    // to run. The pitch is in bytes.
    callTrace.Record("SDL_UpdateTexture", {callTrace.NameOf(texture), Rect(rect), shown, Int(pitch)},
                     result == 0 ? "" : Int(result));
    return result;
}

int SDLCALL __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                                  const SDL_Rect* dst)
{
    const int result = __real_SDL_RenderCopy(renderer, texture, src, dst);
    // A null src or dst, which to SDL means the whole texture or the whole target, is written as
    // NULL and not as the size it stands for.
    callTrace.Record("SDL_RenderCopy", {callTrace.NameOf(renderer), callTrace.NameOf(texture), Rect(src), Rect(dst)},
                     result == 0 ? "" : Int(result));
    return result;
}

int SDLCALL __wrap_SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode)
{
    const int result = __real_SDL_SetTextureScaleMode(texture, mode);
    // The mode is an enum and prints as its number, so SDL_ScaleModeLinear reads as 1.
    callTrace.Record("SDL_SetTextureScaleMode", {callTrace.NameOf(texture), Int(mode)}, result == 0 ? "" : Int(result));
    return result;
}

int SDLCALL __wrap_SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h)
{
    const int result = __real_SDL_GetRendererOutputSize(renderer, w, h);
    // The sizes are outputs, so they go into the result and not among the arguments. They are read
    // only after a success, since a failed call may leave them unset.
    callTrace.Record("SDL_GetRendererOutputSize", {callTrace.NameOf(renderer)},
                     result == 0 ? Int(*w) + " x " + Int(*h) : Int(result));
    return result;
}

void SDLCALL __wrap_SDL_GetWindowSize(SDL_Window* window, int* w, int* h)
{
    __real_SDL_GetWindowSize(window, w, h);
    // SDL accepts a null pointer for a size the caller does not want; it is written as -1, so
    // asking for the height alone gives "-1 x 480".
    callTrace.Record("SDL_GetWindowSize", {callTrace.NameOf(window)},
                     Int(w == nullptr ? -1 : *w) + " x " + Int(h == nullptr ? -1 : *h));
}

int SDLCALL __wrap_SDL_GetDisplayUsableBounds(int index, SDL_Rect* rect)
{
    const int result = __real_SDL_GetDisplayUsableBounds(index, rect);
    // The rectangle is read only when SDL has filled it; after a failure the line shows the error
    // code instead.
    callTrace.Record("SDL_GetDisplayUsableBounds", {Int(index)}, result == 0 ? Rect(rect) : Int(result));
    return result;
}

void SDLCALL __wrap_SDL_DestroyWindow(SDL_Window* window)
{
    __real_SDL_DestroyWindow(window);
    // The window is gone by now, but NameOf takes a const void* and needs only the address to find
    // the name.
    callTrace.Record("SDL_DestroyWindow", {callTrace.NameOf(window)});
}

void SDLCALL __wrap_SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    __real_SDL_DestroyRenderer(renderer);
    callTrace.Record("SDL_DestroyRenderer", {callTrace.NameOf(renderer)});
}

// An after hook may call this itself, as the one in FatalExitTest.cpp does. The nested call is
// recorded too and runs the hook again under this name, so a hook must not destroy anew on seeing
// it.
void SDLCALL __wrap_SDL_DestroyTexture(SDL_Texture* texture)
{
    __real_SDL_DestroyTexture(texture);
    callTrace.Record("SDL_DestroyTexture", {callTrace.NameOf(texture)});
}

void SDLCALL __wrap_SDL_Quit(void)
{
    __real_SDL_Quit();
    callTrace.Record("SDL_Quit", {});
}

void SDLCALL __wrap_SDL_Delay(Uint32 ms)
{
    // The clock in PacerTest.cpp reads ms back out of this line, from the text after the bracket,
    // to move its time on. The argument must therefore stay a plain decimal number.
    callTrace.Record("SDL_Delay", {Int(ms)});
}

int SDLCALL __wrap_SDL_PollEvent(SDL_Event* event)
{
    const int result = __real_SDL_PollEvent(event);
    // The argument is written as the word event because its address means nothing to a comparison.
    // What SDL stored there is read after the real call and becomes part of the result.
    callTrace.Record("SDL_PollEvent", {event == nullptr ? "NULL" : "event"}, Taken(result, event));
    return result;
}

void SDLCALL __wrap_SDL_PumpEvents(void)
{
    // Pumping can run event watches before it returns. A wrapped call made by a watch is thus
    // recorded ahead of this line: the trace is in order of return.
    __real_SDL_PumpEvents();
    callTrace.Record("SDL_PumpEvents", {});
}

int SDLCALL __wrap_SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType)
{
    const int result = __real_SDL_PeepEvents(events, count, action, minType, maxType);
    // The result is always written, 0 included, because it is a count of events, or negative on an
    // error, rather than a plain success code.
    callTrace.Record("SDL_PeepEvents",
                     {events == nullptr ? "NULL" : "events", Int(count), Int(action), Hex(minType), Hex(maxType)},
                     Int(result));
    return result;
}

SDL_bool SDLCALL __wrap_SDL_HasEvent(Uint32 type)
{
    const SDL_bool result = __real_SDL_HasEvent(type);
    callTrace.Record("SDL_HasEvent", {Hex(type)}, Bool(result));
    return result;
}

void SDLCALL __wrap_SDL_AddEventWatch(SDL_EventFilter filter, void* userdata)
{
    // The watch must be in place before Record: the hook in CallTraceTest.cpp queues its events on
    // seeing this name, and the watch has to see the quit among them.
    __real_SDL_AddEventWatch(filter, userdata);
    // The userdata reads as a name only if the test gave it one with Name(); otherwise the line
    // holds its address.
    callTrace.Record("SDL_AddEventWatch", {filter == nullptr ? "NULL" : "filter", callTrace.NameOf(userdata)});
}

void SDLCALL __wrap_SDL_DelEventWatch(SDL_EventFilter filter, void* userdata)
{
    __real_SDL_DelEventWatch(filter, userdata);
    callTrace.Record("SDL_DelEventWatch", {filter == nullptr ? "NULL" : "filter", callTrace.NameOf(userdata)});
}

void SDLCALL __wrap_SDL_RenderPresent(SDL_Renderer* renderer)
{
    __real_SDL_RenderPresent(renderer);
    callTrace.Record("SDL_RenderPresent", {callTrace.NameOf(renderer)});
}

Uint64 SDLCALL __wrap_SDL_GetPerformanceCounter(void)
{
    // The real function is handed over uncalled, and RecordScripted calls it only when the script
    // is empty. With counters holding 5 and 9, two reads return 5 and 9, and the third asks SDL.
    return callTrace.RecordScripted("SDL_GetPerformanceCounter", callTrace.counters, __real_SDL_GetPerformanceCounter);
}

Uint64 SDLCALL __wrap_SDL_GetPerformanceFrequency(void)
{
    // Frequencies have a queue of their own, so reading one never uses up a scripted counter
    // value.
    return callTrace.RecordScripted("SDL_GetPerformanceFrequency", callTrace.frequencies,
                                    __real_SDL_GetPerformanceFrequency);
}

const char* SDLCALL __wrap_SDL_GetError(void)
{
    const char* error = __real_SDL_GetError();
    // Quoted copies the text into the line before the hook runs, so a hook that makes SDL set
    // another error does not alter what is recorded.
    callTrace.Record("SDL_GetError", {}, Quoted(error));
    return error;
}

const char* SDLCALL __wrap_SDL_GetHint(const char* name)
{
    const char* value = __real_SDL_GetHint(name);
    // A hint that is not set reads as NULL without quotes, while one set to an empty string reads
    // as a pair of quotes.
    callTrace.Record("SDL_GetHint", {Quoted(name)}, Quoted(value));
    return value;
}

const char* SDLCALL __wrap_SDL_GetCurrentVideoDriver(void)
{
    const char* driver = __real_SDL_GetCurrentVideoDriver();
    // SDL returns a null pointer while video is not initialised, and the line then ends in NULL.
    callTrace.Record("SDL_GetCurrentVideoDriver", {}, Quoted(driver));
    return driver;
}

} // extern "C"
// NOLINTEND(bugprone-reserved-identifier)
