// The files of an HTML export: the host's bullet-image map and the control's
// export state (folder, file-name prefix, background tile and the names of
// every file the export generated).
//
// Symbol characters such as bullets cannot go to HTML as text.  The host may
// name an image file for a bullet character in advance (the bullet-image
// map); for any other symbol character the control draws the character and
// saves it as a JPEG file of its own (MakeSymbolImage).  Embedded objects
// are written as image files too, under names the export state hands out.
// Each control has one map and one export state, made and destroyed with it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FONTTABLE;
class CQLT32Ctrl;

// One image file named by the host.
struct CHtmlBulletFileEntry {
    std::string fileName;  // as the host gave it
    int32_t used = 0;      // 1 once an export used the entry; 0 when added or reset
};

// The bullet-image map: entries under 16-bit keys.  A character's key is its
// byte value taken as signed and widened to 16 bits (0xB7 gives 0xFFB7);
// the key 0xFFFF is the default entry.
class CHtmlBulletMap {
public:
    static constexpr uint16_t kDefaultKey = 0xFFFF;

    // The key of a character code: its low byte, signed, widened.
    static uint16_t KeyOfChar(int32_t code);

    // Replaces the entry under key (-1: the default entry) by a new one for
    // the file, not yet used.
    void AddToBulletMap(int16_t key, const char* fileName);
    // The used flag of the character's entry; 0 when there is none.
    int32_t IsBulletUsed(int32_t code) const;
    // Every entry unused again.
    void ResetBulletMapUsedFlag();
    // Destroys every entry.
    void ClearBulletMap();
    // The file of the character's entry, else of the default entry, marking
    // the entry used; empty when neither exists.  -1 asks for the default
    // entry.
    std::string GetBulletFile(int32_t code);

    // The entry under a key, or null.
    const CHtmlBulletFileEntry* Lookup(uint16_t key) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }

private:
    std::map<uint16_t, CHtmlBulletFileEntry> m_entries;
};

// The HTML export state of one control.
struct CHtmlExportState {
    // The control whose window the background tile's picture is made for
    // (may be null: no tile picture can then be made).
    explicit CHtmlExportState(CQLT32Ctrl* owner = nullptr) : control(owner) {}

    void SetHtmlUserDir(const char* folder);
    void SetHtmlFilePrefix(const char* prefix);
    void SetBackgroundTile(const char* pictureFile);
    // The object file counter back to 0 and both file lists emptied.
    void ResetHtmlFileNameCounter();
    // Each symbol image's base name with ".jpg", then each other file's
    // name, each followed by a tab, with the trailing white space removed.
    std::string GetGeneratedAuxFileList() const;

    // filePrefix + "File%04d" (the counter, which then grows) + extension;
    // the name is added to otherFiles.
    std::string NextFileName(const char* extension);
    // userDir + "\" + NextFileName(extension): the full path of the image
    // file of an embedded object.
    std::string ReserveObjectImage(const char* extension);
    // The file name (without folder) of a JPEG in userDir showing the
    // character in the record's display font and the text colour, on white
    // or on the background tile, drawn on first use in this export and
    // named filePrefix + "Symbol_<font>_<char hex>_<baseline>_<colour hex>"
    // + ".jpg".  The image's size in pixels goes to *width and *height (the
    // character's width; the larger of its height and the line height).
    // lineHeight and baseline are twips.
    std::string MakeSymbolImage(FONTTABLE* table, int32_t fontIndex, unsigned char character, COLORREF colour,
                                int32_t lineHeight, int32_t baseline, int32_t* width, int32_t* height);

    CQLT32Ctrl* control = nullptr;
    int32_t fileCounter = 0;                // number of the next generated object file
    std::string userDir;                    // folder the files are written into
    std::vector<std::string> symbolImages;  // base names of the symbol images drawn
    std::vector<std::string> otherFiles;    // names (with extension) of the other files
    std::string backgroundTile;             // picture file behind symbol images; empty: white
    std::string filePrefix;                 // put before every generated file name
};
