// The JPEG source that reads a decompression's input through a file
// object of the class library (a file opened by name, or a stream-file
// over a client's IStream), in place of libjpeg's standard file source.
#pragma once
#include "JpegLib.h"

class CFile;

// Attaches the source to cinfo; its buffer of 4096 bytes is taken from
// libjpeg's permanent pool once per decompression object.
void KvJpegFileSource(j_decompress_ptr cinfo, CFile* file);
