// Whether a TIFF file holds the pixel data of its first picture (the one
// FreeImage loads), checked before FreeImage decodes it: libtiff decodes a
// picture whose strips or tiles lie past the file's end, or are far too
// few bytes for it, at full size into a black picture (a file of a few
// bytes that declares 16000 x 16000 pixels takes seconds and a gigabyte).
//
// Read: the classic and the big form, either byte order, the first
// directory's size, samples, compression and the offsets and byte counts of
// its strips or tiles. Every strip or tile must be in the file, and
// together they must be able to hold the picture: uncompressed, all its
// bytes; compressed, its bytes divided by the most one stored byte of that
// compression can stand for. Separate planes of samples under 8 bits are
// refused too: FreeImage stops the program on an assertion for them.
#pragma once

#include <string>

namespace lvx {

// False also when the file cannot be read or is no TIFF.
bool tiffFileHoldsPixels(const std::string& utf8Path);

}
