// curvanel-failprobe OPERATION: makes one checked platform call that the real
// SDL refuses, or one call of CScreen's in the wrong order or with the wrong
// size, so a test can read the error line and the exit status. Prints
// "survived" and exits 0 if the call came back.

#include "app/CNoDestroy.h"
#include "graphics/CScreen.h"
#include "platform/CSDL.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// Held as the program holds its own, so that nothing runs for it at exit.
CNoDestroy<CScreen> screen;

// Opens a small screen. Under a driver that SDL refuses this is the failing
// call; otherwise it gives the next call a window and renderer to aim at.
void OpenScreen()
{
    screen->Init("probe", 64, 48);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const char* op = argv[1];
    uint32_t word = 0;
    if (std::strcmp(op, "Init") == 0 || std::strcmp(op, "CreateRenderer") == 0) {
        // Which of the two fails is the test's choice of driver.
        OpenScreen();
    } else if (std::strcmp(op, "CreateWindow") == 0) {
        csdl.Init(SDL_INIT_VIDEO);
        csdl.CreateWindow("probe", 0, 0, 16385, 48, SDL_WINDOW_SHOWN);
    } else if (std::strcmp(op, "CreateTexture") == 0) {
        OpenScreen();
        csdl.CreateTexture(screen->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 0, 48);
    } else if (std::strcmp(op, "InitNegative") == 0) {
        screen->Init("probe", -5, -5);
    } else if (std::strcmp(op, "InitZeroWidth") == 0) {
        screen->Init("probe", 0, 48);
    } else if (std::strcmp(op, "InitZeroHeight") == 0) {
        screen->Init("probe", 64, 0);
    } else if (std::strcmp(op, "InitScaledNegative") == 0) {
        screen->Init("probe", 64, 48, -2);
    } else if (std::strcmp(op, "InitScaledZeroWidth") == 0) {
        screen->Init("probe", 0, 48, 2);
    } else if (std::strcmp(op, "InitScaledTooLarge") == 0) {
        screen->Init("probe", 64, 48, 2000);
    } else if (std::strcmp(op, "InitScaledTwice") == 0) {
        OpenScreen();
        screen->Init("probe", 64, 48, 2);
    } else if (std::strcmp(op, "InitTwice") == 0) {
        OpenScreen();
        OpenScreen();
    } else if (std::strcmp(op, "InitAfterClose") == 0) {
        // Not a mistake: Close() ends the first screen.
        OpenScreen();
        screen->Close();
        OpenScreen();
        screen->Close();
    } else if (std::strcmp(op, "CreateBufferTwice") == 0) {
        OpenScreen();
        screen->CreateBuffer();
        screen->CreateBuffer();
    } else if (std::strcmp(op, "LineBeforeCreateBuffer") == 0) {
        OpenScreen();
        screen->Line(0, 0, 5, 3, CColor());
    } else if (std::strcmp(op, "InitOverArray") == 0) {
        CColor pixels[4];
        CScreen array(pixels, 2, 2);
        array.Init("probe", 2, 2);
    } else if (std::strcmp(op, "ArrayTooTall") == 0) {
        // The screen is refused before it would touch the array.
        CColor pixels[4];
        CScreen array(pixels, 2, 1073741825);
    } else if (std::strcmp(op, "CreateBufferOverArray") == 0) {
        CColor pixels[4];
        CScreen array(pixels, 2, 2);
        array.CreateBuffer();
    } else if (std::strcmp(op, "SetRenderDrawColor") == 0) {
        csdl.SetRenderDrawColor(nullptr, 0, 0, 0, 255);
    } else if (std::strcmp(op, "RenderClear") == 0) {
        OpenScreen();
        csdl.RenderClear(nullptr);
    } else if (std::strcmp(op, "UpdateTexture") == 0) {
        OpenScreen();
        SDL_Texture* texture =
            csdl.CreateTexture(screen->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        csdl.UpdateTexture(texture, nullptr, &word, 0);
    } else if (std::strcmp(op, "RenderCopy") == 0) {
        OpenScreen();
        csdl.RenderCopy(screen->Renderer(), nullptr, nullptr, nullptr);
    } else {
        return 2;
    }
    std::printf("survived\n");
    return 0;
}
