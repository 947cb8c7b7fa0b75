// Windows metafile picture files: placeable files (with the 22-byte
// header that gives the bounding box and the units per inch) and plain
// files, read into a picture record of type 2 with extents in twips.
#pragma once

#include <platform/export.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct PICTREC;

// Reads the metafile file at path into record; 1 on success, 0 otherwise
// (the record is left alone).
int ReadPlaceableMetafile(const char* path, PICTREC* record);
// The same from the file's bytes in memory.
int ReadMetafileBytes(const void* data, size_t size, PICTREC* record);

// A metafile made from the bytes of a plain metafile (its 18-byte header
// first), or null when the header is not one or claims more bytes than
// there are.
HMETAFILE MetafileFromBytes(const void* data, size_t size);

// The whole file at path (at most the largest picture size); false when it
// cannot be read or is empty.
bool ReadPictureFileBytes(const char* path, std::vector<uint8_t>* out);

// Metafile enumeration callback: plays the one record and asks for the
// next.
extern "C" PLATFORM_EXPORT int CALLBACK EnumMetaFileProc(HDC dc, HANDLETABLE* table, METARECORD* record,
                                                         int objects, LPARAM data);
