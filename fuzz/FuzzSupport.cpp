// The scratch folder, the video mode and file writing for the fuzz targets.
#include "FuzzSupport.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "robustness/HeadlessGame.h"
#include "ui/GameGlobals.h"

void EnterScratchFolder()
{
    char folderTemplate[] = "/tmp/dunmarch-fuzz-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    Require(folder != nullptr, "a scratch folder can be made");
    CopyDataFolder(DUNMARCH_RUN_DIR, folder);
    Require(chdir(folder) == 0, "the scratch folder can be entered");
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    close(nothing);
}

void StartVideo()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Require(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0, "SDL starts");
    g_screen = SDL_SetVideoMode(640, 480, 16, 0);
    Require(g_screen != nullptr, "the video mode can be set");
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Require(bool(file), "the scratch file " + path + " can be written");
}

void WriteFile(const std::string& path, const std::string& text)
{
    WriteFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void Require(bool holds, const std::string& rule)
{
    if (holds) return;
    std::fprintf(stderr, "fuzz: rule broken: %s\n", rule.c_str());
    std::abort();
}

// SDL allocates a bitmap's pixels from the size its header claims before it
// reads them; a claim beyond what memory holds must fail the way it fails
// outside the sanitizer, with a null pointer that SDL reports as an error.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
