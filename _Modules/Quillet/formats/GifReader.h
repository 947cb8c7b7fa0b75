// GIF files read into a device-dependent bitmap and a palette: the first
// image of the file, 8 bits per pixel through its colour table (the image's
// local table, else the global one).  Extension blocks before the image
// (graphic control, comment, application, plain text) are skipped.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class GIFREADER {
public:
    // The file's first image as a bitmap on the screen, or null.
    HBITMAP ReadFile(const char* path);
    // The same from bytes in memory.
    HBITMAP ReadMemory(const void* data, size_t size);
    // A logical palette of the image's colour table; null before a
    // successful read.
    HPALETTE CreatePalette() const;

    // Decodes the bytes into the fields below without making a bitmap;
    // false for anything but a sound GIF.
    bool Decode(const void* data, size_t size);

    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    // One byte per pixel, rows padded to 4 bytes, bottom row first.
    std::vector<uint8_t> pixels;
    // The colour table of the image: blue, green, red, 0.
    RGBQUAD table[256] = {};
    int32_t tableSize = 0;

private:
    HBITMAP MakeBitmap() const;
};
