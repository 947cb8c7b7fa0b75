// The bullet-image map and the naming of the files an HTML export generates.
#include "formats/HtmlBulletMap.h"

#include <cstdio>

// ---- the bullet-image map

uint16_t CHtmlBulletMap::KeyOfChar(int32_t code) {
    // The low byte is sign-extended before it becomes the key: 0x41 stays 0x0041, but 0xB7 becomes
    // 0xFFB7. Keys given to AddToBulletMap must follow the same form to be found.
    return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(code & 0xFF)));
}

void CHtmlBulletMap::AddToBulletMap(int16_t key, const char* fileName) {
    CHtmlBulletFileEntry entry;
    entry.fileName = fileName ? fileName : "";
    m_entries[static_cast<uint16_t>(key)] = entry;
}

int32_t CHtmlBulletMap::IsBulletUsed(int32_t code) const {
    // There is no fallback to the default entry here, so a character served by the default file in
    // GetBulletFile still reports 0.
    const CHtmlBulletFileEntry* entry = Lookup(KeyOfChar(code));
    return entry ? entry->used : 0;
}

void CHtmlBulletMap::ResetBulletMapUsedFlag() {
    for (auto& item : m_entries) item.second.used = 0;
}

void CHtmlBulletMap::ClearBulletMap() { m_entries.clear(); }

std::string CHtmlBulletMap::GetBulletFile(int32_t code) {
    auto found = m_entries.find(KeyOfChar(code));
    if (found == m_entries.end()) found = m_entries.find(kDefaultKey);
    if (found == m_entries.end()) return std::string();
    // The mark goes on the entry that supplied the file, which may be the default one.
    found->second.used = 1;
    return found->second.fileName;
}

const CHtmlBulletFileEntry* CHtmlBulletMap::Lookup(uint16_t key) const {
    auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

// ---- the export state

void CHtmlExportState::SetHtmlUserDir(const char* folder) { userDir = folder ? folder : ""; }

void CHtmlExportState::SetHtmlFilePrefix(const char* prefix) { filePrefix = prefix ? prefix : ""; }

void CHtmlExportState::SetBackgroundTile(const char* pictureFile) { backgroundTile = pictureFile ? pictureFile : ""; }

void CHtmlExportState::ResetHtmlFileNameCounter() {
    // Numbering restarts at File0000, so the lists of earlier names are dropped with it.
    fileCounter = 0;
    symbolImages.clear();
    otherFiles.clear();
}

std::string CHtmlExportState::GetGeneratedAuxFileList() const {
    std::string list;
    for (const std::string& base : symbolImages) list += base + ".jpg\t";
    for (const std::string& name : otherFiles) list += name + "\t";
    // White space as the C library knows it: blank, tab, LF, VT, FF, CR.
    size_t end = list.find_last_not_of(" \t\n\v\f\r");
    // This removes the tab after the last name; an empty list stays empty.
    list.erase(end == std::string::npos ? 0 : end + 1);
    return list;
}

std::string CHtmlExportState::NextFileName(const char* extension) {
    char number[32];
    // Four digits is a minimum: 7 gives File0007 and 10000 gives File10000. With prefix "a" and
    // extension ".gif", the first is "aFile0007.gif".
    std::snprintf(number, sizeof number, "File%04d", static_cast<int>(fileCounter));
    ++fileCounter;
    std::string name = filePrefix + number + (extension ? extension : "");
    otherFiles.push_back(name);
    return name;
}

std::string CHtmlExportState::ReserveObjectImage(const char* extension) {
    // Only the returned path carries the folder; the name recorded for the file list does not.
    return userDir + "\\" + NextFileName(extension);
}
