// RTF picture groups: the words and hex data after "\pict" up to the
// group's end, read into a picture record and written from one.  The
// control's private words carry the object's size in pixels, its frame,
// its baseline descent and three user strings.
//
// The words read are kept in one process-wide table (g_rtfPictWords,
// shell/EngineState.h): each group starts from the table's first values
// (0, scales of 100, no user strings), and the picture object reads its
// size, frame, descent and user strings from it after ReadRtfPicture.
#pragma once

#include <cstdint>

struct QLTSTREAM;
struct PICTREC;

// Rows of the picture word table.
enum RtfPictRow : int {
    kPictWordWmetafile,
    kPictWordPicw,
    kPictWordPich,
    kPictWordPicwgoal,
    kPictWordPichgoal,
    kPictWordPicscalex,
    kPictWordPicscaley,
    kPictWordPicbmp,
    kPictWordPicbpp,
    kPictWordWbitmap,
    kPictWordDibitmap,
    kPictWordWbmbitspixel,
    kPictWordWbmplanes,
    kPictWordWbmwidthbytes,
    kPictWordQltwidth,
    kPictWordQltheight,
    kPictWordQltframe,
    kPictWordQltdiscent,
    kPictWordUserOne,
    kPictWordUserTwo,
    kPictWordUserThree,
    kPictWordPngblip,   // the data is a PNG file
    kPictWordJpegblip,  // the data is a JPEG file
    kPictWordCount      // a word not in the table
};

struct RTFPICTWORD {
    const char* word;
    int32_t hex;    // the value is a hex string (text)
    int32_t seen;   // the word was read in the current group
    int32_t value;  // the number
    char* text;     // the hex string's bytes, zero-terminated; owned, or null
};

// The object's fields that a picture group carries besides the record.
struct PICTFIELDS {
    int32_t width = 0;   // pixels
    int32_t height = 0;  // pixels
    int32_t frameType = 0;
    int32_t descent = 0;
    const char* userStrings[3] = {nullptr, nullptr, nullptr};  // null: not set
};

// The size in pixels of a goal in twips scaled by a percentage (the
// "\picwgoal" and "\picscalex" of a group), rounded, within
// 0 .. kMaxPictureDimension (formats/Dib.h) whatever the numbers.
int32_t PictureGoalPixels(int32_t goalTwips, int32_t scalePercent, bool horizontal);

// Reads a picture group's contents after "\pict" up to the first "}" into
// record: 1, or 0 when the group holds no data or a picture that cannot be
// made.  A bitmap whose group does not give "\qltwidth" / "\qltheight"
// leaves its own size (in pixels, or "\picwgoal" / "\pichgoal" when given)
// in those rows.
int ReadRtfPicture(QLTSTREAM* stream, PICTREC* record);

// Writes the words and data of a picture (the caller writes "{", "\pict"
// and "}"); answers 1.
int WritePictureRtf(QLTSTREAM* stream, const PICTFIELDS& fields, const PICTREC* record);

// Frees and clears the three user-string values of the table.
void ClearRtfPictureStrings();
// Hands over the text of a user-string row (kPictWordUserOne ..
// kPictWordUserThree), clearing it there; null when it has none.
char* TakeRtfPictureString(int row);
